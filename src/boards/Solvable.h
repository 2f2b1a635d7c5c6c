#pragma once
#include <optional>

#include "platform/Math.h"

namespace tess {

// A drag that the scenario runner's solver performs: screen pixels, origin bottom-left, y up.
struct SolveMove {
    Vec3 from;
    Vec3 to;
};

// A board that the scenario runner can play to its end through pointer input only.
class Solvable {
  public:
    virtual ~Solvable() = default;
    // The board is finished (its completion test passed).
    virtual bool SolveFinished() const = 0;
    // The next drag that brings the board closer to its end, or none while the board is busy
    // (capturing, gliding): the runner then lets a frame pass and asks again.
    virtual std::optional<SolveMove> NextSolveMove() = 0;
};

} // namespace tess
