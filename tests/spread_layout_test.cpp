// The spread's arrangement on its own: whatever the boxes, none overlaps another or the picture's
// place, all lie on the table it reports, and the table takes roughly the shape asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "boards/SpreadLayout.h"

namespace tess::testing {
namespace {

// Feeds lists of box sizes to the layout and checks what it returns: one centre per box, in input
// order, and the table's rectangle. The first test takes awkward lists, an empty one and one with
// unusable numbers among them, and checks separation and containment box by box. The second uses
// many equal boxes, so that shape, area and balance can be judged by simple sums. Both leave a gap
// of 6 round a picture centred on the origin.
struct Case {
    std::string name;
    std::vector<Vec2> sizes;
    float aspect;
};

std::vector<Vec2> Repeat(Vec2 s, int n) {
    return std::vector<Vec2>(size_t(n), s);
}

std::vector<Case> Cases() {
    std::vector<Vec2> mixed;
    // Uneven sizes that are the same on every run: box 1 is 57 x 68, box 2 is 94 x 51.
    for (int i = 0; i < 60; ++i)
        mixed.push_back(Vec2(float(20 + (i * 37) % 90), float(15 + (i * 53) % 70)));
    std::vector<Vec2> oneBig = Repeat({40, 30}, 30);
    oneBig.push_back({700, 120}); // a joined strip wider than the picture
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"none", {}, 16.0f / 9},
        {"one", {{80, 60}}, 16.0f / 9},
        {"six_by_six", Repeat({120, 90}, 36), 16.0f / 9},
        {"eighteen_landscape", Repeat({40, 30}, 324), 16.0f / 9},
        {"eighteen_portrait", Repeat({40, 30}, 324), 0.56f},
        {"fifty_by_fifty", Repeat({14, 11}, 2500), 16.0f / 9},
        {"mixed", mixed, 1.3f},
        {"wider_than_picture", oneBig, 16.0f / 9},
        {"bad_values",
         {{nan, 20}, {-5, 30}, {40, 30}, {40, std::numeric_limits<float>::infinity()}},
         nan},
    };
}

// A gap on one axis is enough; the other may overlap. Two boxes 40 wide with centres 46 apart give
// dx = 6, which passes for a gap of 6. The 0.01 absorbs float rounding.
bool Apart(Vec2 ca, Vec2 sa, Vec2 cb, Vec2 sb, float gap) {
    const float dx = std::fabs(ca.x - cb.x) - (sa.x + sb.x) * 0.5f;
    const float dy = std::fabs(ca.y - cb.y) - (sa.y + sb.y) * 0.5f;
    return dx >= gap - 0.01f || dy >= gap - 0.01f;
}

TEST(SpreadLayoutTest, BoxesNeverOverlapAndStayOnTheTable) {
    const Rect place{-240, -180, 480, 360};
    const float gap = 6;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const SpreadLayout::Result r = SpreadLayout::Lay(c.sizes, place, c.aspect, gap);
        ASSERT_EQ(r.centres.size(), c.sizes.size());
        // A side that is not finite or not positive counts as zero, each side by itself: {nan, 20}
        // is checked as 0 x 20.
        std::vector<Vec2> sizes;
        for (const Vec2 s : c.sizes)
            sizes.push_back(Vec2(std::isfinite(s.x) && s.x > 0 ? s.x : 0,
                                 std::isfinite(s.y) && s.y > 0 ? s.y : 0));
        const Vec2 pc(0, 0), ps(place.width, place.height);
        for (size_t i = 0; i < sizes.size(); ++i) {
            const Vec2 p = r.centres[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
            EXPECT_TRUE(Apart(p, sizes[i], pc, ps, gap)) << "box " << i << " on the picture";
            EXPECT_GE(p.x - sizes[i].x * 0.5f, r.table.xMin()) << i;
            EXPECT_LE(p.x + sizes[i].x * 0.5f, r.table.xMax()) << i;
            EXPECT_GE(p.y - sizes[i].y * 0.5f, r.table.yMin()) << i;
            EXPECT_LE(p.y + sizes[i].y * 0.5f, r.table.yMax()) << i;
            for (size_t j = 0; j < i; ++j)
                ASSERT_TRUE(Apart(p, sizes[i], r.centres[j], sizes[j], gap))
                    << "boxes " << j << " and " << i;
        }
        // Outside the box loop, so the table must hold the picture even when there are no boxes.
        EXPECT_LE(r.table.xMin(), place.xMin());
        EXPECT_GE(r.table.xMax(), place.xMax());
        EXPECT_LE(r.table.yMin(), place.yMin());
        EXPECT_GE(r.table.yMax(), place.yMax());
    }
}

TEST(SpreadLayoutTest, TableTakesTheShapeAskedForAndStaysCompact) {
    const Rect place{-240, -180, 480, 360};
    struct Shape {
        float aspect;
        int count;
    };
    for (const Shape s :
         {Shape{16.0f / 9, 324}, Shape{0.56f, 324}, Shape{16.0f / 9, 2500}, Shape{0.5f, 2500}}) {
        SCOPED_TRACE(std::to_string(s.aspect) + " x" + std::to_string(s.count));
        const std::vector<Vec2> sizes = Repeat({40, 30}, s.count);
        const SpreadLayout::Result r = SpreadLayout::Lay(sizes, place, s.aspect, 6);
        const float got = r.table.width / r.table.height;
        EXPECT_GT(got, s.aspect / 1.5f);
        EXPECT_LT(got, s.aspect * 1.5f);
        // Not much more table than the boxes and the picture need.
        const float need = float(s.count) * 46 * 36 + 492 * 372;
        // Each box counts with one gap, 46 x 36, and the picture with a gap on both sides, 492 x
        // 372. For 324 boxes the need is 719568, so the table must stay under about 1.295 million.
        EXPECT_LT(r.table.width * r.table.height, need * 1.8f);
        // Balanced about the picture: neither side of it gets twice the other's room.
        const float up = r.table.yMax() - place.yMax(), down = place.yMin() - r.table.yMin();
        // The added 50 keeps small margins from failing on the ratio alone: with 200 on one side,
        // the other must stay under 450.
        EXPECT_LT(std::max(up, down), 2 * std::min(up, down) + 50);
    }
}

} // namespace
} // namespace tess::testing
