#pragma once
#include <optional>

#include "boards/Solvable.h"
#include "platform/Math.h"

namespace tess {

class CellGroup;

// What the logic and mosaic boards share in their pointer handling: which group a press takes,
// the drag factor of the canvas, and, for the solver, a stroke that the screen can hold.
class BoardDrag {
  public:
    // The group of the piece whose play mesh the ray through the screen point hits first, or none
    // (no hit, or a hit on something that is not a piece's play mesh).
    static CellGroup* GroupUnder(Vec3 screenPoint);

    // A drag from `from` that moves the pointer by `delta` pixels, shortened along its line where
    // the end would leave the screen (a pixel of margin on every side). None when `from` itself
    // lies off the screen.
    static std::optional<SolveMove> Stroke(Vec3 from, Vec3 delta);
    // Whether the screen point lies on the screen with a pixel of margin.
    static bool OnScreen(Vec3 p);
};

} // namespace tess
