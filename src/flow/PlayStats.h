#pragma once
#include <cstdint>

namespace tess {

// The clock and the move counter of the game in play. The board overlay advances the clock while
// a board plays and is not paused, and counts one move per BoardMove notice; a saved game puts
// both back.
struct PlayStats {
    static inline double seconds = 0; // time played, without pauses
    static inline int32_t moves = 0;  // groups the player let go of after moving them
    static void Reset() {
        seconds = 0;
        moves = 0;
    }
};

} // namespace tess
