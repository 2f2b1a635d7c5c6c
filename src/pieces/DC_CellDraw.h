#pragma once
#include <cstdint>
#include <vector>

#include "platform/Fields.h"

namespace tess {

// The four joints of a piece in the order top, right, bottom, left: a mask index (0 is the
// straight edge) and whether the shape is cut in (a blank) rather than standing out (a tab).
// Empty lists stand for "not chosen yet".
struct DC_CellDraw {
    std::vector<int32_t> joints;
    std::vector<bool> invs;

    void Fields(FieldVisitor& v) {
        v.Field("joints", joints);
        v.Field("invs", invs);
    }
};

} // namespace tess
