#include <gtest/gtest.h>

#include <memory>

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

} // namespace
