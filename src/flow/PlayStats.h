#pragma once
#include <algorithm>
#include <cstdint>

namespace tess {

// The clock and the move counter of the game in play. The board overlay advances the clock while
// a board plays and is not paused, and counts one move per BoardMove notice; a saved game puts
// both back.
// Both stop at their caps, which a saved game or a record may not pass either: a value read back
// is one the counters could have reached, and counting on from it can never overflow.
struct PlayStats {
    static constexpr int32_t kMaxMoves = 9999999;
    static constexpr double kMaxSeconds = 100 * 24 * 3600; // a hundred days of play

    static inline double seconds = 0; // time played, without pauses
    static inline int32_t moves = 0;  // groups the player let go of after moving them
    static void Reset() {
        seconds = 0;
        moves = 0;
    }
    static void CountMove() {
        if (moves < kMaxMoves) ++moves;
    }
    static void Tick(double dt) {
        if (dt > 0) seconds = std::min(seconds + dt, kMaxSeconds);
    }
};

} // namespace tess
