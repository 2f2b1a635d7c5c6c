/*
 * Turns play times, move counts and game results into short display strings, with Clock and Moves
 * also supplying parts of Record's lines.
 */
#include "ui/screens/PlayText.h"

#include <cmath>
#include <cstdio>

namespace tess {

std::string PlayText::Clock(double seconds) {
    // A clock restored from a damaged save can hold anything; it reads 0:00 then.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // The cap also keeps the cast below within a 32-bit long.
    if (seconds > 359999) seconds = 359999; // 99:59:59 keeps the label short
    const long total = static_cast<long>(seconds);
    // 3723 seconds give h 1, m 62 % 60 = 2 and s 3, so "1:02:03".
    const long h = total / 3600, m = total / 60 % 60, s = total % 60;
    char buf[32];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", h, m, s);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", m, s);
    return buf;
}

std::string PlayText::Moves(int32_t moves) {
    if (moves < 0) moves = 0;
    return std::to_string(moves) + (moves == 1 ? " move" : " moves");
}

std::string PlayText::Record(const Settings::Outcome& o) {
    // Tested first, or a game that beat both records would be announced as a best time only.
    if (o.newTime && o.newMoves) return "New record!";
    if (o.newTime) return "New best time!  Fewest: " + std::to_string(o.best.moves);
    if (o.newMoves) return "Fewest moves!  Best: " + Clock(o.best.seconds);
    return "Best " + Clock(o.best.seconds) + " \xC2\xB7 " + Moves(o.best.moves);
}

} // namespace tess
