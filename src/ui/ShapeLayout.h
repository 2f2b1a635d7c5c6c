#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

class Object;

// Where a node goes in one screen shape: its rectangle, and where it has them, its text size, its
// grid's cells and whether it shows at all.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 position; // the anchored position (its depth stays)
    Vec2 sizeDelta;
    float fontSize = 0;       // the label on the node; 0 leaves it
    std::optional<bool> wrap; // whether that label breaks its lines
    int columns = 0;          // the grid on the node; 0 leaves it
    Vec2 cellSize, spacing;
    std::optional<bool> active; // set only for a node that one shape leaves out
};

// One node of a window, by its path below the layout's object ("Body/Pieces/Btn_Minus"; "[i]"
// picks among siblings of one name), placed for a wide and for a tall screen.
struct ShapeEntry {
    std::string path;
    Placement wide, tall;
};

// Lays a window out for the canvas's shape: the layout authored for a wide screen or the one for
// a tall one, switched whenever the screen turns. The window's objects stay the same, so whatever
// they hold (a count, a page) lives through a turn, and a node without an entry keeps its place.
class ShapeLayout : public ComponentOf<ShapeLayout> {
  public:
    static constexpr const char* kTypeName = "ShapeLayout";

    std::vector<ShapeEntry> entries;
    bool tall = false; // the shape laid out now
    bool laidOut = false;

    // Whether the canvas is taller than wide now.
    static bool Tall();
    // The node's placement as it stands, to be kept as its other shape's.
    static Placement Capture(const Object& node);
    // The object at path below root, or none.
    static Object* Resolve(Object* root, const std::string& path);

    void Awake() override { Apply(); }
    void Update() override;
    void Apply();
    void Fields(FieldVisitor& v) override;
};

} // namespace tess
