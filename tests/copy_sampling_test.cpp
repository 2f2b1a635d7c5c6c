// How the drawers read a texture for a copy: one decision for the software drawer and the
// browser's GL drawer, held to the sizes at which the look changes.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/CopySampling.h"

namespace tess::testing {
namespace {

// Runs a table of copies through ChooseSampling and compares the filter and the cut flag it
// returns with those the row expects. Each row is independent of the others, so rows can be added
// or reordered freely. Both checks are non-fatal, so one run reports every row that fails.
struct Case {
    const char* what;
    bool smooth, cutEdges;
    // The scale is judged per axis, pixels over texels: 300 x 100 texels onto 50 x 50 pixels
    // shrinks 6x across but only 2x down, and stays Nearest.
    double texelsW, texelsH, pixelsW, pixelsH;
    Filter filter;
    // True only in rows with cutEdges set, smooth unset and a filter other than Nearest.
    bool cut;
};

TEST(CopySampling, EachCopyIsReadAsItsSizeAndTextureAsk) {
    // Rows sit in pairs around each threshold: 100 to 124.9 is still Nearest while 125 turns
    // Linear, and 100 to 33.5 is Nearest while 99 to 33, exactly a third, turns Average.
    const Case cases[] = {
        {"a label at 1:1", true, false, 120, 30, 120, 30, Filter::Linear, false},
        {"a smooth picture shrunk a lot stays linear", true, false, 2400, 1800, 200, 150,
         Filter::Linear, false},
        {"a smooth texture never cuts", true, true, 40, 40, 400, 400, Filter::Linear, false},
        {"a piece at 1:1", false, true, 58, 58, 58, 58, Filter::Nearest, false},
        {"a piece at 1.06x stays nearest", false, true, 58, 58, 61.5, 61.5, Filter::Nearest, false},
        {"just short of a quarter larger", false, true, 100, 100, 124.9, 124.9, Filter::Nearest,
         false},
        {"a quarter larger each way", false, true, 100, 100, 125, 125, Filter::Linear, true},
        {"the closest zoom, cut edges", false, true, 58, 58, 640, 640, Filter::Linear, true},
        {"the closest zoom, a look sheet", false, false, 58, 58, 640, 640, Filter::Linear, false},
        {"enlarged one way only", false, true, 100, 100, 300, 100, Filter::Nearest, false},
        {"shrunk to a half", false, true, 100, 100, 50, 50, Filter::Nearest, false},
        {"shrunk to just over a third", false, true, 100, 100, 33.5, 33.5, Filter::Nearest, false},
        {"shrunk to a third each way", false, true, 99, 99, 33, 33, Filter::Average, true},
        {"the whole table of a big board", false, true, 58, 58, 13, 13, Filter::Average, true},
        {"a look sheet at the whole table", false, false, 58, 58, 13, 13, Filter::Average, false},
        {"shrunk one way only", false, true, 300, 100, 50, 50, Filter::Nearest, false},
        {"a copy of no pixels", false, true, 58, 58, 0, 0, Filter::Nearest, false},
        {"a copy of no texels", false, true, 0, 58, 10, 10, Filter::Nearest, false},
    };
    for (const Case& c : cases) {
        const CopySampling s =
            ChooseSampling(c.smooth, c.cutEdges, c.texelsW, c.texelsH, c.pixelsW, c.pixelsH);
        // All rows fail at this same line, so the label tells which one did.
        EXPECT_EQ(s.filter, c.filter) << c.what;
        EXPECT_EQ(s.cut, c.cut) << c.what;
    }
}

} // namespace
} // namespace tess::testing
