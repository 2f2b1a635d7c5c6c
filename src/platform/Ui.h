#pragma once
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Text.h"

namespace tess {

class Texture;
struct DrawItem;

// The screen-space canvas: drawn after the world, its children in order. Its own rectangle is
// the screen, in pixels.
class Canvas : public ComponentOf<Canvas> {
  public:
    static constexpr const char* kTypeName = "Canvas";
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    ~Canvas() override;
};

// A rectangle node laid out from its parent's rectangle, as a UI transform does: anchors are
// fractions of the parent's rectangle; the offsets are distances from the anchors in canvas units.
// The object's localScale scales the rectangle about its pivot.
class RectNode : public ComponentOf<RectNode> {
  public:
    static constexpr const char* kTypeName = "RectNode";
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec3 anchoredPosition;    // pivot's offset from the anchor reference point
    Vec2 sizeDelta{100, 100}; // size beyond the anchors' span
    Vec2 pivot{0.5f, 0.5f};

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size in canvas units by changing sizeDelta.
    void SetSize(Vec2 size);
    // Stretches over the whole parent with the given margins (left, bottom) and (right, top).
    void Stretch(Vec2 marginMin = {0, 0}, Vec2 marginMax = {0, 0});

    // Own rectangle in its own units (origin at the pivot).
    Rect LocalRect() const;
    // On-screen rectangle in pixels, origin top-left, y down.
    Rect ScreenRect() const;
    void Fields(FieldVisitor& v) override;
};

// Opacity multiplied down the subtree and an input switch for it.
class Fader : public ComponentOf<Fader> {
  public:
    static constexpr const char* kTypeName = "Fader";
    float opacity = 1;
    bool interactable = true;
    void Fields(FieldVisitor& v) override;
};

// Plays a short fade-and-scale in on "show" and out on "hide" (bool parameters), driving the
// Fader of its object.
class Animator : public ComponentOf<Animator> {
  public:
    static constexpr const char* kTypeName = "Animator";
    float duration = 0.25f;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void Update() override;
    void Fields(FieldVisitor& v) override;

  private:
    bool show_ = false, hide_ = false;
    float phase_ = 0; // 0 hidden .. 1 shown
};

// A text label; size in canvas units, rendered crisp at the canvas scale.
class Label : public ComponentOf<Label> {
  public:
    static constexpr const char* kTypeName = "Label";
    Label() = default;
    Label(const Label& o);
    ~Label() override;
    std::string text;
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wrap = true;
    void Fields(FieldVisitor& v) override;
    // The rendered text for a pixel size, cached until text or size changes. Owned by the label.
    const Texture* Rendered(int pixelSize, int wrapPixels);

  private:
    Texture* cache_ = nullptr;
    std::string cacheText_;
    int cacheSize_ = 0, cacheWrap_ = 0;
    bool cacheBold_ = false, cacheValid_ = false;
    TextAlign cacheAlign_ = TextAlign::Center;
};

// A picture or a plain colour filling its rectangle; with preserveAspect the picture keeps its
// aspect ratio inside it.
class ImageWidget : public ComponentOf<ImageWidget> {
  public:
    static constexpr const char* kTypeName = "ImageWidget";
    Texture* picture = nullptr; // not owned
    Color color{1, 1, 1, 1};
    bool preserveAspect = false;
    bool raycastTarget = true; // takes pointer hits
    float cornerRadius = 0;    // canvas units; rounded panels and buttons
    void Fields(FieldVisitor& v) override;
};

// Calls a named operation of a component on its object or a parent when pressed and released
// inside it, with an optional integer value.
class Button : public ComponentOf<Button> {
  public:
    static constexpr const char* kTypeName = "Button";
    std::string targetType; // component class name, e.g. "Win_MainMenu"
    std::string operation;  // e.g. "SelectGame"
    bool hasValue = false;
    int32_t value = 0;
    bool interactable = true;
    void Fields(FieldVisitor& v) override;
    // Runs the bound operation now (what a click does).
    void Invoke();
    bool pressed = false; // pressed and not yet released (drawn darker)
};

// Arranges the children's rectangles in a grid of fixed cells, row by row from the top-left.
class GridLayout : public ComponentOf<GridLayout> {
  public:
    static constexpr const char* kTypeName = "GridLayout";
    Vec2 cellSize{100, 100};
    Vec2 spacing{10, 10};
    int columns = 3;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;
};

class UI {
  public:
    // Whether the pointer is over an active, input-enabled widget that takes pointer hits.
    static bool IsPointerOverControl();
    // Installs the per-frame pointer handling for buttons and the canvas drawing overlay; calling
    // it again does nothing.
    static void Install();
    // The canvases of the loaded scenes as draw items, in drawing order (the installed overlay).
    static void Draw(std::vector<DrawItem>& out);
    // One frame of pointer handling for buttons (the installed hook).
    static void HandlePointer();
    // Brings every active canvas node's local position up to date with its layout.
    static void Layout();
};

} // namespace tess
