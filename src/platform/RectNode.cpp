/*
 * Converts a UI node's anchored position, size and pivot to edge offsets and back, and takes
 * resolved rectangles from uitree. sizeDelta is the size beyond the anchors' span, so the setters
 * change it together with anchoredPosition. Canvases are listed as live from Awake until
 * destruction.
 */
#include "platform/Object.h"
#include "platform/Ui.h"

#include "platform/LiveList.h"
#include "platform/UiTree.h"

namespace tess {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The span of the anchors in the parent's rectangle, in canvas units.
Vec2 AnchorSpan(const RectNode& node) {
    const Object* o = node.object();
    Rect parent = uitree::FrameOf(o ? o->parent() : nullptr).rect;
    // A canvas is measured against the screen, whatever its parent is.
    if (o && o->GetComponent<Canvas>()) parent = uitree::ScreenFrame().rect;
    return Mul(node.anchorMax - node.anchorMin, {parent.width, parent.height});
}

} // namespace

void Canvas::Fields(FieldVisitor&) {}

void Canvas::Awake() {
    LiveList<Canvas>::Join(this);
}

Canvas::~Canvas() {
    LiveList<Canvas>::Leave(this);
}

Vec2 RectNode::offsetMin() const {
    Vec2 at{anchoredPosition.x, anchoredPosition.y};
    return at - Mul(sizeDelta, pivot);
}

Vec2 RectNode::offsetMax() const {
    Vec2 at{anchoredPosition.x, anchoredPosition.y};
    return at + Mul(sizeDelta, Vec2{1, 1} - pivot);
}

void RectNode::SetOffsetMin(Vec2 v) {
    // Read before any write, so the far edge stays put. With offsets 10 and 50 and pivot 0.5, a
    // new minimum of 20 gives size 30 and position 35.
    Vec2 keep = offsetMax();
    sizeDelta = keep - v;
    Vec2 at = v + Mul(sizeDelta, pivot);
    anchoredPosition = {at.x, at.y, anchoredPosition.z};
}

void RectNode::SetOffsetMax(Vec2 v) {
    Vec2 keep = offsetMin();
    sizeDelta = v - keep;
    Vec2 at = keep + Mul(sizeDelta, pivot);
    anchoredPosition = {at.x, at.y, anchoredPosition.z};
}

void RectNode::SetSize(Vec2 size) {
    sizeDelta = size - AnchorSpan(*this);
}

void RectNode::Stretch(Vec2 marginMin, Vec2 marginMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The anchors already span the parent, so the margins count negatively: 10 and 20 give -30,
    // and pivot 0.5 puts the position at -5.
    sizeDelta = Vec2{0, 0} - marginMin - marginMax;
    Vec2 at = marginMin + Mul(sizeDelta, pivot);
    anchoredPosition = {at.x, at.y, anchoredPosition.z};
}

Rect RectNode::LocalRect() const {
    if (!object()) {
        return Rect{-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
    }
    return uitree::FrameOf(object()).rect;
}

Rect RectNode::ScreenRect() const {
    return uitree::ScreenBounds(uitree::FrameOf(object()));
}

void RectNode::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("pivot", pivot);
}

} // namespace tess
