/*
 * Helpers from which the windows and the title scene are built. Node and Stretched create an
 * object with its rectangle, Fill and Text put a widget on it, and MakeButton and ButtonColumn
 * combine these. The Tall functions add a second placement for tall screens to a finished tree, so
 * they come after the nodes they name.
 */
#include "content/WindowTemplatesKit.h"

#include <stdexcept>

#include "content/Palette.h"
#include "ui/UIGroup.h"
#include "ui/screens/FitInParent.h"

namespace tess::content {

Object* Node(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object* obj = Object::Create(name, parent);
    auto* rect = obj->AddComponent<RectNode>();
    // Equal anchors make sizeDelta the node's own size, and pos the offset of its centre from that
    // anchor point.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {pos.x, pos.y, 0};
    rect->sizeDelta = size;
    return obj;
}

Object* Stretched(const std::string& name, Object* parent, Vec2 marginMin, Vec2 marginMax) {
    Object* obj = Object::Create(name, parent);
    auto* rect = obj->AddComponent<RectNode>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    // With anchors at the parent's corners, sizeDelta is what is added to the parent's size.
    // Margins of 0 left and 96 right in a 600 wide parent give -96 and a shift of -48: the node
    // covers 0 to 504.
    rect->anchoredPosition = {(marginMin.x - marginMax.x) / 2, (marginMin.y - marginMax.y) / 2, 0};
    rect->sizeDelta = {-(marginMin.x + marginMax.x), -(marginMin.y + marginMax.y)};
    return obj;
}

ImageWidget* Fill(Object* obj, Color color, float radius, bool takesHits) {
    auto* img = obj->AddComponent<ImageWidget>();
    img->color = color;
    img->cornerRadius = radius;
    img->raycastTarget = takesHits;
    return img;
}

Label* Text(Object* obj, const std::string& text, float size, Color color, bool bold,
            TextAlign align) {
    auto* label = obj->AddComponent<Label>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->align = align;
    return label;
}

Button* MakeButton(Object* obj, const std::string& caption, const std::string& targetType,
                   const std::string& operation, Color color, float fontSize,
                   std::optional<int32_t> value) {
    // The button brings its own image, so callers that want another corner radius change this one
    // through GetComponent instead of calling Fill again.
    Fill(obj, color, palette::kButtonRadius);
    auto* button = obj->AddComponent<Button>();
    button->targetType = targetType;
    button->operation = operation;
    // Tells a given value of 0 from no value at all, since both store 0 below.
    button->hasValue = value.has_value();
    button->value = value.value_or(0);
    if (!caption.empty()) {
        Object* label = Stretched("Label", obj);
        Text(label, caption, fontSize, palette::kText, true);
    }
    return button;
}

void ButtonColumn(Object* parent, std::initializer_list<ColumnButton> buttons,
                  const std::string& targetType, float top, Vec2 size) {
    // Turns the top edge into the first button's centre. With top -130 and height 46 the centres
    // are -153, -207, -261 and so on, 8 units apart edge to edge.
    float y = top - size.y / 2;
    for (const ColumnButton& b : buttons) {
        Object* obj = Node(b.name, parent, {0.5f, 1}, {0, y}, size);
        MakeButton(obj, b.caption, targetType, b.op, b.color, palette::kButtonSize - 6);
        y -= size.y + 8;
    }
}

void WindowRoot(Object* root) {
    root->AddComponent<Fader>();
    root->AddComponent<UIGroup>();
}

} // namespace tess::content

namespace tess::content {

Object* Body(Object* root) {
    Object* body =
        Node("Body", root, {0.5f, 0.5f}, {0, 0}, {palette::kCanvasWidth, palette::kCanvasHeight});
    body->AddComponent<FitInParent>();
    return body;
}

} // namespace tess::content

namespace tess::content {

Placement At(Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) {
    Placement p;
    p.anchorMin = anchor;
    p.anchorMax = anchor;
    p.position = pos;
    p.sizeDelta = size;
    p.fontSize = fontSize;
    return p;
}

void Tall(Object* root, const std::string& path, Placement tall) {
    Object* node = ShapeLayout::Resolve(root, path);
    // A misspelt path would silently keep the wide layout on a phone: fail where it is authored.
    if (!node) throw std::logic_error("tall layout of " + root->name + ": no node " + path);
    auto* layout = root->GetComponent<ShapeLayout>();
    if (!layout) layout = root->AddComponent<ShapeLayout>();
    // Captures the node as it stands now, so its wide placement must be final before this call.
    Placement wide = ShapeLayout::Capture(*node);
    // If the tall placement sets the active state, the wide one records the present state too, to
    // have something to return to.
    if (tall.active) wide.active = node->activeSelf();
    // Entries are appended without a check for an earlier one with the same path.
    layout->entries.push_back({path, wide, tall});
    layout->laidOut = false;
}

void TallFont(Object* root, const std::string& path, float fontSize) {
    Object* node = ShapeLayout::Resolve(root, path);
    if (!node) throw std::logic_error("tall layout of " + root->name + ": no node " + path);
    // Starts from the wide placement, so only the font size differs on a tall screen.
    Placement tall = ShapeLayout::Capture(*node);
    tall.fontSize = fontSize;
    Tall(root, path, tall);
}

void TallBody(Object* root) {
    // Needs the "Body" node under the root, or Tall throws. Anchor and position match those Body
    // gives, so just the size changes, and children anchored to its edges move with them.
    Tall(root, "Body",
         At({0.5f, 0.5f}, {0, 0}, {palette::kTallCanvasWidth, palette::kTallCanvasHeight}));
}

} // namespace tess::content
