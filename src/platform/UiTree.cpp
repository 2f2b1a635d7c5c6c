/*
 * Walks the object tree below the canvases and turns local rectangles into quads for the draw
 * list. Each outermost canvas starts with the screen frame, full opacity and input allowed, and
 * every child's state is built from its parent's before the callback sees it. FrameOf finds one
 * object's frame by climbing to its canvas instead. Both go through Place, which writes the
 * object's local position, so even asking for a frame changes the scene.
 */
#include "platform/UiTree.h"

#include "platform/LiveList.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/Ui.h"

namespace tess::uitree {
namespace {

bool IsCanvas(const Object& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->enabled;
}

void VisitTree(Object& o, const NodeState& parent,
               const std::function<void(Object&, const NodeState&)>& visit) {
    if (!o.activeSelf()) return;
    NodeState state = parent;
    // A canvas inside another starts again from the screen frame but keeps the opacity and input
    // state from above. An object with neither canvas nor RectNode passes its parent's frame on
    // unchanged.
    if (IsCanvas(o)) {
        state.frame = ScreenFrame();
    } else if (RectNode* node = o.GetComponent<RectNode>()) {
        state.frame = Place(*node, parent.frame);
    }
    // Applied before the visit, so a fader covers its own object too: 0.5 under 0.5 gives 0.25.
    // Once input is off, no fader further down turns it on again.
    if (const Fader* f = o.GetComponent<Fader>(); f && f->enabled) {
        state.opacity *= std::clamp(f->opacity, 0.0f, 1.0f);
        state.interactable = state.interactable && f->interactable;
    }
    visit(o, state);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        VisitTree(*o.Child(i), state, visit);
}

void FindCanvases(Object& o, const std::function<void(Object&, const NodeState&)>& visit) {
    if (!o.activeSelf()) return;
    // Stops at the outermost canvas: VisitTree reaches those inside it, and searching on would
    // visit them twice.
    if (IsCanvas(o)) {
        VisitTree(o, NodeState{ScreenFrame(), 1, true}, visit);
        return;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        FindCanvases(*o.Child(i), visit);
}

} // namespace

NodeFrame ScreenFrame() {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return NodeFrame{Affine{}, Rect{-w / 2, -h / 2, w, h}};
}

NodeFrame Place(RectNode& node, const NodeFrame& parent) {
    const Rect& pr = parent.rect;
    Vec2 aMin{pr.x + node.anchorMin.x * pr.width, pr.y + node.anchorMin.y * pr.height};
    Vec2 aMax{pr.x + node.anchorMax.x * pr.width, pr.y + node.anchorMax.y * pr.height};
    // In a parent 800 wide from -400, anchors 0.25 and 0.75 give -200 and 200, a span of 400; a
    // sizeDelta of -20 makes the node 380 wide. With equal anchors the span is 0 and sizeDelta is
    // the whole size.
    Vec2 span = aMax - aMin;
    Vec2 size = span + node.sizeDelta;
    Vec3 pivotAt{aMin.x + span.x * node.pivot.x + node.anchoredPosition.x,
                 aMin.y + span.y * node.pivot.y + node.anchoredPosition.y, node.anchoredPosition.z};
    Object* o = node.object();
    Affine local;
    if (o) {
        // Set before LocalMatrix is called, so the matrix is built on this pivot and not on the
        // last layout's.
        o->localPosition = pivotAt;
        local = o->LocalMatrix();
    } else {
        local = Affine::Compose(pivotAt, 0, {1, 1, 1});
    }
    NodeFrame f;
    f.toCanvas = parent.toCanvas * local;
    f.rect = Rect{-size.x * node.pivot.x, -size.y * node.pivot.y, size.x, size.y};
    return f;
}

NodeFrame FrameOf(const Object* obj) {
    if (!obj || IsCanvas(*obj)) return ScreenFrame();
    NodeFrame parent = FrameOf(obj->parent());
    if (RectNode* node = obj->GetComponent<RectNode>()) return Place(*node, parent);
    return parent;
}

Vec2 ToScreen(const Affine& toCanvas, float x, float y) {
    Vec3 p = toCanvas.Apply({x, y, 0});
    return {p.x + Screen::width / 2.0f, Screen::height / 2.0f - p.y};
}

Rect ScreenBounds(const Affine& toCanvas, const Rect& r) {
    // A turned rectangle can have its extremes at any corner, so all four are mapped.
    Vec2 c[4] = {ToScreen(toCanvas, r.xMin(), r.yMin()), ToScreen(toCanvas, r.xMax(), r.yMin()),
                 ToScreen(toCanvas, r.xMax(), r.yMax()), ToScreen(toCanvas, r.xMin(), r.yMax())};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect ScreenBounds(const NodeFrame& f) {
    return ScreenBounds(f.toCanvas, f.rect);
}

float PixelScale(const Affine& m) {
    return std::sqrt(m.c * m.c + m.d * m.d);
}

void WalkCanvases(const std::function<void(Object&, const NodeState&)>& visit) {
    // Nearly always one canvas: visited without a walk over every object. With several, the walk
    // keeps their order and leaves out those inside another.
    Object* only = nullptr;
    int count = 0;
    for (Canvas* c : LiveList<Canvas>::All()) {
        Object* o = c->object();
        // VisitTree checks activeSelf only from the canvas down, so an inactive ancestor must be
        // ruled out here.
        if (c->enabled && o && Engine::IsLoaded(o->scene()) && o->activeInHierarchy())
            only = o, ++count;
    }
    if (count == 0) return;
    if (count == 1) {
        VisitTree(*only, NodeState{ScreenFrame(), 1, true}, visit);
        return;
    }
    for (Scene* scene : Engine::Scenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            FindCanvases(*scene->Root(i), visit);
}

void AddQuad(DrawList& out, const Affine& m, const Rect& r, Color color, const Texture* texture,
             Rect uv) {
    DrawItem item;
    item.texture = texture;
    item.color = color;
    // Lower left, lower right, upper right, upper left in the local frame; uv keeps the same
    // order, or the texture would turn or mirror.
    item.pos[0] = ToScreen(m, r.xMin(), r.yMin());
    item.pos[1] = ToScreen(m, r.xMax(), r.yMin());
    item.pos[2] = ToScreen(m, r.xMax(), r.yMax());
    item.pos[3] = ToScreen(m, r.xMin(), r.yMax());
    item.uv[0] = {uv.xMin(), uv.yMin()};
    item.uv[1] = {uv.xMax(), uv.yMin()};
    item.uv[2] = {uv.xMax(), uv.yMax()};
    item.uv[3] = {uv.xMin(), uv.yMax()};
    out.push_back(item);
}

void AddScreenQuad(DrawList& out, const Rect& s, Color color, const Texture* texture, Rect uv) {
    DrawItem item;
    item.texture = texture;
    item.color = color;
    // With y running down, yMax is the lower edge, so the corners match AddQuad's order.
    item.pos[0] = {s.xMin(), s.yMax()};
    item.pos[1] = {s.xMax(), s.yMax()};
    item.pos[2] = {s.xMax(), s.yMin()};
    item.pos[3] = {s.xMin(), s.yMin()};
    item.uv[0] = {uv.xMin(), uv.yMin()};
    item.uv[1] = {uv.xMax(), uv.yMin()};
    item.uv[2] = {uv.xMax(), uv.yMax()};
    item.uv[3] = {uv.xMin(), uv.yMax()};
    out.push_back(item);
}

} // namespace tess::uitree
