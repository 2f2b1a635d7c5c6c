#pragma once
#include <vector>

#include "platform/Math.h"

namespace tess {

// Lays loose groups out side by side around the picture's place, none overlapping another or the
// place, on a table as close to the wanted shape as the groups allow. Pure arithmetic on
// rectangles: the board measures its groups, this says where each goes.
class SpreadLayout {
  public:
    struct Result {
        std::vector<Vec2> centres; // where each group's bounding box is centred, in input order
        Rect table;                // what the groups and the place cover, with the gap around
    };

    // sizes: each group's bounding width and height; place: the picture's place; aspect: the
    // wanted width over height of the table (the screen's free part); gap: kept free between any
    // two boxes and around the place. Sizes that are negative or not finite count as empty.
    static Result Lay(const std::vector<Vec2>& sizes, const Rect& place, float aspect, float gap);
};

} // namespace tess
