#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/ShapeLayout.h"

namespace tess::content {

// Small builders for the authored screens, so each layout reads as a list of placed widgets.

// A rectangle anchored at one point of its parent (fractions), its centre offset by pos.
Object* Node(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size);
// A rectangle stretched over its parent with the given inner margins.
Object* Stretched(const std::string& name, Object* parent, Vec2 marginMin = {0, 0},
                  Vec2 marginMax = {0, 0});
// A plain colour filling the object's rectangle.
ImageWidget* Fill(Object* obj, Color color, float radius = 0, bool takesHits = true);
Label* Text(Object* obj, const std::string& text, float size, Color color, bool bold = false,
            TextAlign align = TextAlign::Center);
// A rounded button with a centred caption child named "Label".
Button* MakeButton(Object* obj, const std::string& caption, const std::string& targetType,
                   const std::string& operation, Color color, float fontSize,
                   std::optional<int32_t> value = std::nullopt);
// One button of a column: its object name, caption, the operation it calls and its colour.
struct ColumnButton {
    const char* name;
    const char* caption;
    const char* op;
    Color color;
};
// Buttons of one size stacked down the middle of parent from its top edge, 8 units apart, each
// calling its operation of targetType.
void ButtonColumn(Object* parent, std::initializer_list<ColumnButton> buttons,
                  const std::string& targetType, float top, Vec2 size);

// The parts every window root carries: a fader and the window group; the screen is added by the
// caller.
void WindowRoot(Object* root);
// The layout area of a full-screen window: the design canvas, scaled down to fit short screens.
Object* Body(Object* root);

// The tall layout: a node's placement on a screen taller than wide. The node's present placement
// (call these once the wide layout is built) becomes its wide one.
Placement At(Vec2 anchor, Vec2 pos, Vec2 size, float fontSize = 0);
void Tall(Object* root, const std::string& path, Placement tall);
// Only the text size changes (a button's caption, stretched over it).
void TallFont(Object* root, const std::string& path, float fontSize);
// A window's body on a tall screen: the tall design canvas, scaled down to fit narrow screens.
void TallBody(Object* root);

} // namespace tess::content
