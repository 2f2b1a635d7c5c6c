// The GPU drawer's batches: as few as the picture allows, and every two items that overlap drawn
// in the list's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/DrawBatches.h"

namespace tess::testing {
namespace {

int g_texA, g_texB, g_texC;
const void* const kA = &g_texA;
const void* const kB = &g_texB;
const void* const kC = &g_texC;

DrawItem Quad(float x, float y, float w, float h) {
    DrawItem d;
    d.pos[0] = Vec2(x, y);
    d.pos[1] = Vec2(x + w, y);
    d.pos[2] = Vec2(x + w, y + h);
    d.pos[3] = Vec2(x, y + h);
    return d;
}

struct Planned {
    DrawBatches plan;
    std::vector<size_t> order; // list indices as drawn
    size_t batches = 0;
};

void PlanAll(const DrawList& list, const std::vector<const void*>& textures, Planned& out) {
    std::vector<size_t> items(list.size());
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = i;
    out.plan.Plan(list, items, textures, 400, 300);
    out.order.clear();
    out.batches = out.plan.count();
    for (size_t b = 0; b < out.plan.count(); ++b) {
        for (size_t i : out.plan[b].items) {
            out.order.push_back(i);
            EXPECT_EQ(textures[i], out.plan[b].texture) << "item " << i << " in batch " << b;
        }
    }
}

// Whether the two share a pixel of the 400 x 300 screen (off it nothing shows).
bool Overlap(const DrawItem& a, const DrawItem& b) {
    const float x0 = std::max({a.pos[0].x, b.pos[0].x, 0.0f});
    const float x1 = std::min({a.pos[2].x, b.pos[2].x, 400.0f});
    const float y0 = std::max({a.pos[0].y, b.pos[0].y, 0.0f});
    const float y1 = std::min({a.pos[2].y, b.pos[2].y, 300.0f});
    return x0 < x1 && y0 < y1;
}

// Every item once, and every overlapping pair in the list's order.
void ExpectSamePicture(const DrawList& list, const Planned& p) {
    ASSERT_EQ(p.order.size(), list.size());
    std::vector<size_t> at(list.size(), list.size());
    for (size_t k = 0; k < p.order.size(); ++k)
        at[p.order[k]] = k;
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_LT(at[i], list.size()) << "item " << i << " is not drawn";
        for (size_t j = i + 1; j < list.size(); ++j)
            if (Overlap(list[i], list[j])) {
                EXPECT_LT(at[i], at[j]) << "items " << i << " and " << j << " overlap";
            }
    }
}

TEST(DrawBatches, ItemsJoinTheirTexturesBatchOnlyWhereNothingLaterOverlapsThem) {
    struct Case {
        const char* what;
        std::vector<DrawItem> items;
        std::vector<const void*> textures;
        size_t batches;
    };
    std::vector<Case> cases;
    {
        // A board's pieces lying apart: each a look behind and a face over it.
        Case c{"pieces apart", {}, {}, 2};
        for (int i = 0; i < 12; ++i) {
            const float x = float(i % 6) * 60, y = float(i / 6) * 60;
            c.items.push_back(Quad(x, y, 40, 40));
            c.textures.push_back(kA);
            c.items.push_back(Quad(x + 2, y + 2, 36, 36));
            c.textures.push_back(kB);
        }
        cases.push_back(c);
    }
    {
        // The same pieces in one heap: nothing may pass another.
        Case c{"pieces in a heap", {}, {}, 8};
        for (int i = 0; i < 4; ++i) {
            c.items.push_back(Quad(10 + float(i), 10, 40, 40));
            c.textures.push_back(kA);
            c.items.push_back(Quad(12 + float(i), 12, 36, 36));
            c.textures.push_back(kB);
        }
        cases.push_back(c);
    }
    {
        // A plain colour over everything splits the pieces under it from those over it.
        Case c{"a veil in between", {}, {}, 4};
        for (int i = 0; i < 3; ++i) {
            c.items.push_back(Quad(float(i) * 60, 0, 40, 40));
            c.textures.push_back(kA);
        }
        c.items.push_back(Quad(0, 0, 400, 300));
        c.textures.push_back(nullptr);
        for (int i = 0; i < 3; ++i) {
            c.items.push_back(Quad(float(i) * 60, 100, 40, 40));
            c.textures.push_back(kB);
            c.items.push_back(Quad(float(i) * 60 + 5, 100, 40, 40));
            c.textures.push_back(kA);
        }
        // kA, the veil, then kB and kA apart from each other but over the veil: kA's first
        // batch lies under the veil, so the later kA items start one of their own.
        cases.push_back(c);
    }
    {
        // Off the screen nothing is in the way.
        Case c{"off the screen", {}, {}, 2};
        for (int i = 0; i < 5; ++i) {
            c.items.push_back(Quad(-500, -500, 40, 40));
            c.textures.push_back(kA);
            c.items.push_back(Quad(-500, -500, 40, 40));
            c.textures.push_back(kC);
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Planned p;
        PlanAll(c.items, c.textures, p);
        ExpectSamePicture(c.items, p);
        EXPECT_EQ(p.batches, c.batches);
    }
}

TEST(DrawBatches, ClipsSplitBatchesAndAPlanIsFreshEachFrame) {
    DrawList list{Quad(0, 0, 10, 10), Quad(100, 0, 10, 10), Quad(200, 0, 10, 10)};
    list[1].clip = true;
    list[1].clipRect = Rect{90, 0, 50, 50};
    Planned p;
    PlanAll(list, {kA, kA, kA}, p);
    EXPECT_EQ(p.batches, 3u) << "the clipped one apart, and the third after it";
    ExpectSamePicture(list, p);
    // A smaller frame after a larger one keeps nothing of it.
    DrawList one{Quad(0, 0, 10, 10)};
    PlanAll(one, {kB}, p);
    EXPECT_EQ(p.batches, 1u);
    EXPECT_EQ(p.order, std::vector<size_t>{0});
}

// Random tables of overlapping quads of three textures: the same picture every time.
TEST(DrawBatches, RandomTablesKeepEveryOverlapInOrder) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-20, 420), size(2, 60);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int round = 0; round < 30; ++round) {
        DrawList list;
        std::vector<const void*> textures;
        for (int i = 0; i < 120; ++i) {
            list.push_back(Quad(at(random), at(random) * 0.7f, size(random), size(random)));
            const int t = pick(random);
            textures.push_back(t == 0 ? kA : t == 1 ? kB : t == 2 ? kC : nullptr);
        }
        Planned p;
        PlanAll(list, textures, p);
        ExpectSamePicture(list, p);
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace tess::testing
