#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "board_fixture.h"
#include "pieces/JointMasks.h"
#include "pieces/PieceShader.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/RenderTarget.h"

using namespace tess;
using tess::testing::BoardFixture;

namespace {

// Two pieces drawn side by side, each in its own square as the capture lays them out; the check
// puts them back together and looks at the strip between their centres.
struct ShaderTest : BoardFixture {
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<Material> matA, matB;
    Camera* cam = nullptr;

    static std::unique_ptr<Material> PieceMaterial() {
        auto m = std::make_unique<Material>(PieceShader(), "piece");
        for (int n = 1; n <= 4; ++n) {
            m->SetTexture("_Side" + std::to_string(n), JointMasks::All()[0]);
            m->SetFloat("_Invert" + std::to_string(n), 0);
        }
        return m;
    }
    void Quad(const char* name, Material* m, Vec3 at, int cx, int cy) {
        Object* o = Object::Create(name);
        o->layer = Layers::PieceDrawing;
        o->localPosition = at;
        o->localScale = Vec3(float(2 * cx), float(2 * cy), 1);
        o->AddComponent<QuadRenderer>()->material = m;
    }
    // side: 1 = A's right meets B's left, 2 = A's bottom meets B's top.
    void Draw(int cx, int cy, int side, int mask, bool aIsBlank) {
        Engine::Reset();
        const bool across = side == 1;
        target.reset(new RenderTarget(across ? 4 * cx : 2 * cx, across ? 2 * cy : 4 * cy));
        Object* camObj = Object::Create("Cam");
        camObj->localPosition = Vec3(0, 0, -10);
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = across ? float(cy) : float(2 * cy);
        cam->layerMask = Layers::Mask(Layers::PieceDrawing);
        cam->target = target.get();
        matA = PieceMaterial();
        matB = PieceMaterial();
        const std::string a = across ? "2" : "3", b = across ? "4" : "1";
        matA->SetTexture("_Side" + a, JointMasks::All()[size_t(mask)]);
        matA->SetFloat("_Invert" + a, aIsBlank ? 1.0f : 0.0f);
        matB->SetTexture("_Side" + b, JointMasks::All()[size_t(mask)]);
        matB->SetFloat("_Invert" + b, aIsBlank ? 0.0f : 1.0f);
        if (across) {
            Quad("A", matA.get(), Vec3(float(-cx), 0, 0), cx, cy);
            Quad("B", matB.get(), Vec3(float(cx), 0, 0), cx, cy);
        } else {
            Quad("A", matA.get(), Vec3(0, float(cy), 0), cx, cy);
            Quad("B", matB.get(), Vec3(0, float(-cy), 0), cx, cy);
        }
        Renderer::RenderCamera(*cam);
    }
    bool Covered(int x, int y) const { return (target->GetPixel(x, y) >> 24) != 0; }
    // Pixels whose centre lies in [lo, hi) of a quad of 2 * size pixels, for a cell [size/2,
    // 3 size/2) in quad units.
    static bool InCellBand(int i, int size) { return 2 * i + 1 >= size && 2 * i + 1 < 3 * size; }
};

TEST_F(ShaderTest, StraightEdgesDrawExactlyTheCell) {
    for (auto [cx, cy] : {std::pair{27, 21}, std::pair{64, 48}, std::pair{121, 90}}) {
        Draw(cx, cy, 1, 0, false);
        for (int y = 0; y < 2 * cy; ++y)
            for (int x = 0; x < 2 * cx; ++x)
                ASSERT_EQ(Covered(x, y), InCellBand(x, cx) && InCellBand(y, cy))
                    << cx << "x" << cy << " at " << x << "," << y;
    }
}

TEST_F(ShaderTest, TabAndBlankOfEveryMaskFitPixelForPixel) {
    const int masks = int(JointMasks::All().size());
    for (auto [cx, cy] : {std::pair{27, 21}, std::pair{64, 48}, std::pair{121, 90}}) {
        for (int mask = 1; mask < masks; ++mask) {
            for (int side : {1, 2}) {
                for (bool aIsBlank : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << cx << "x" << cy << " mask " << mask
                                                      << " side " << side << " blank " << aIsBlank);
                    Draw(cx, cy, side, mask, aIsBlank);
                    int tabPixels = 0, mismatches = 0;
                    if (side == 1) {
                        // A's columns from its centre to its quad's right end meet B's columns
                        // from B's quad's left end to its centre; B's square starts at 2 cx.
                        for (int y = 0; y < 2 * cy; ++y) {
                            if (!InCellBand(y, cy)) continue;
                            for (int i = cx; i < 2 * cx; ++i) {
                                const bool a = Covered(i, y), b = Covered(2 * cx + i - cx, y);
                                mismatches += a == b;
                                tabPixels += aIsBlank ? (2 * i + 1 < 3 * cx && b)
                                                      : (2 * i + 1 >= 3 * cx && a);
                            }
                        }
                    } else {
                        // A's rows from its quad's bottom to its centre (A's square starts at row
                        // 2 cy) meet B's rows from its centre to its quad's top.
                        for (int x = 0; x < 2 * cx; ++x) {
                            if (!InCellBand(x, cx)) continue;
                            for (int r = 0; r < cy; ++r) {
                                const bool a = Covered(x, 2 * cy + r), b = Covered(x, r + cy);
                                mismatches += a == b;
                                tabPixels +=
                                    aIsBlank ? (2 * r + 1 >= cy && b) : (2 * r + 1 < cy && a);
                            }
                        }
                    }
                    EXPECT_EQ(mismatches, 0);
                    // A real tab: it reaches well into the margin.
                    EXPECT_GT(tabPixels, cx * cy / 40);
                }
            }
        }
    }
}

TEST_F(ShaderTest, TabsStayInTheMiddleOfTheirSideAndInsideTheMargin) {
    // Corners of the margin stay clear whatever the side, so tabs of two sides never meet.
    for (int mask = 1; mask < int(JointMasks::All().size()); ++mask) {
        const Texture& m = *JointMasks::All()[size_t(mask)];
        bool topRowClear = true, endsClear = true, baseCovered = false;
        for (int x = 0; x < m.width(); ++x) {
            topRowClear &= (m.GetPixel(x, m.height() - 1) >> 24) == 0;
            baseCovered |= (m.GetPixel(x, 0) >> 24) != 0;
        }
        for (int y = 0; y < m.height(); ++y)
            for (int x : {0, 1, m.width() / 8, m.width() - 1 - m.width() / 8, m.width() - 1})
                endsClear &= (m.GetPixel(x, y) >> 24) == 0;
        EXPECT_TRUE(topRowClear) << mask;
        EXPECT_TRUE(endsClear) << mask;
        EXPECT_TRUE(baseCovered) << mask;
    }
}

// What one side's joint changes of a piece, as the shader places it: the points a blank takes
// from the cell or a tab adds beyond the edge, sampled on a lattice of the quad with one point for
// every texel of the mask (a texel spans the same distance along the edge as across it).
struct SideShape {
    static constexpr int kLattice = 2 * JointMasks::kWidth;
    static_assert(kLattice == 4 * JointMasks::kHeight, "square mask texels");

    int mask = 0, side = 0; // side 1..4: top, right, bottom, left
    bool blank = false;
    std::vector<uint8_t> at;              // kLattice x kLattice, row 0 at the quad's bottom
    std::vector<std::pair<int, int>> rim; // points of the shape next to a point outside it
    int x0 = kLattice, y0 = kLattice, x1 = -1, y1 = -1; // bounding box, inclusive

    static bool InCell(int i) { return i >= kLattice / 4 && i < 3 * kLattice / 4; }

    SideShape(int maskIndex, int sideIndex, bool isBlank)
        : mask(maskIndex), side(sideIndex), blank(isBlank),
          at(size_t(kLattice) * size_t(kLattice), 0) {
        auto m = ShaderTest::PieceMaterial();
        const std::string n = std::to_string(side);
        m->SetTexture("_Side" + n, JointMasks::All()[size_t(mask)]);
        m->SetFloat("_Invert" + n, blank ? 1.0f : 0.0f);
        for (int y = 0; y < kLattice; ++y)
            for (int x = 0; x < kLattice; ++x) {
                const Vec2 uv((float(x) + 0.5f) / kLattice, (float(y) + 0.5f) / kLattice);
                if (PieceCovers(*m, uv) == (InCell(x) && InCell(y))) continue;
                at[size_t(y * kLattice + x)] = 1;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Has(x, y) &&
                    !(Has(x - 1, y) && Has(x + 1, y) && Has(x, y - 1) && Has(x, y + 1)))
                    rim.push_back({x, y});
    }
    bool Has(int x, int y) const {
        return x >= 0 && y >= 0 && x < kLattice && y < kLattice &&
               at[size_t(y * kLattice + x)] != 0;
    }
};

// The nearest two points of a and b, in mask texels; 0 where they share a point.
double Clearance(const SideShape& a, const SideShape& b) {
    for (int y = std::max(a.y0, b.y0); y <= std::min(a.y1, b.y1); ++y)
        for (int x = std::max(a.x0, b.x0); x <= std::min(a.x1, b.x1); ++x)
            if (a.Has(x, y) && b.Has(x, y)) return 0;
    double best = 1e30;
    for (const auto& [px, py] : a.rim) {
        // Far from b's box, a point cannot come nearer than the nearest found.
        const double bx = std::max({0, b.x0 - px, px - b.x1});
        const double by = std::max({0, b.y0 - py, py - b.y1});
        if (bx * bx + by * by >= best) continue;
        for (const auto& [qx, qy] : b.rim) {
            const double dx = px - qx, dy = py - qy;
            best = std::min(best, dx * dx + dy * dy);
        }
    }
    return std::sqrt(best);
}

// Whatever joints a piece has, tab or blank on each side, no two of them meet: the blanks cut
// from two sides of one piece (the tabs of two neighbours reaching into it) keep a twelfth of the
// side between them, so the piece never falls apart nor hangs on to a corner by a thread, and
// tabs of two sides never touch. Adjacent and opposite sides alike, at the mask's own resolution.
TEST_F(ShaderTest, NoTwoSidesJointsMeetWithinAPiece) {
    constexpr double kMinGap = JointMasks::kWidth / 12.0;
    std::vector<SideShape> shapes;
    for (int mask = 1; mask < int(JointMasks::All().size()); ++mask)
        for (int side = 1; side <= 4; ++side)
            for (bool blank : {false, true})
                shapes.emplace_back(mask, side, blank);
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            const SideShape &a = shapes[i], &b = shapes[j];
            if (a.side == b.side) continue;
            const double gap = Clearance(a, b);
            EXPECT_GE(gap, kMinGap)
                << "mask " << a.mask << (a.blank ? " blank" : " tab") << " on side " << a.side
                << ", mask " << b.mask << (b.blank ? " blank" : " tab") << " on side " << b.side;
        }
}

// Each tab has the classic outline: from a flared shoulder it narrows to a neck, then widens to a
// round head clearly wider than the neck and closes over it, each row of the mask one span.
TEST_F(ShaderTest, EveryTabHasANeckAndAWiderHead) {
    for (int mask = 1; mask < int(JointMasks::All().size()); ++mask) {
        SCOPED_TRACE(mask);
        const Texture& m = *JointMasks::All()[size_t(mask)];
        std::vector<int> width(size_t(m.height()), 0);
        int spans = 0, rows = 0;
        for (int y = 0; y < m.height(); ++y) {
            bool was = false;
            for (int x = 0; x < m.width(); ++x) {
                const bool is = (m.GetPixel(x, y) >> 24) >= 0x80;
                width[size_t(y)] += is;
                spans += is && !was;
                was = is;
            }
            rows += width[size_t(y)] > 0;
        }
        EXPECT_EQ(spans, rows) << "a row of more than one span";
        const auto head = std::max_element(width.begin(), width.end());
        const auto neck = std::min_element(width.begin(), head);
        ASSERT_NE(neck, head);
        EXPECT_GT(width.front(), *neck) << "no shoulder";
        EXPECT_GE(*head * 10, *neck * 14) << "head " << *head << ", neck " << *neck;
        // Round, not a flat plate: the head rises above its widest row by most of its half width.
        EXPECT_GE((rows - 1 - (head - width.begin())) * 2 * 10, *head * 7);
    }
}

} // namespace
