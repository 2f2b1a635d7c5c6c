#pragma once
#include <optional>

#include "boards/Solvable.h"
#include "platform/Math.h"

namespace tess {

// For the solvers of the logic and mosaic boards: a stroke that the screen can hold.
class BoardDrag {
  public:
    // A drag from `from` that moves the pointer by `delta` pixels, shortened along its line where
    // the end would leave the screen (a pixel of margin on every side). None when `from` itself
    // lies off the screen.
    static std::optional<SolveMove> Stroke(Vec3 from, Vec3 delta);
    // Whether the screen point lies on the screen with a pixel of margin.
    static bool OnScreen(Vec3 p);
};

} // namespace tess
