#pragma once
#include <cstdint>
#include <string>

#include "save/Settings.h"

namespace tess {

// How the clock and the move counter read on the screens.
class PlayText {
  public:
    // "0:07", "12:34", "1:02:03"; whole seconds, cut down.
    static std::string Clock(double seconds);
    // "0 moves", "1 move", "12 moves".
    static std::string Moves(int32_t moves);
    // The game-over line: a new record, or the record this game did not beat.
    static std::string Record(const Settings::Outcome& o);
};

} // namespace tess
