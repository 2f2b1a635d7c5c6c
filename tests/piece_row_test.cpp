/*
 * Draws the same pieces in two ways, with the row shader that fills a row at a time and with the
 * fragment run for each pixel, and requires equal buffers bit for bit. DrawPieces builds a fresh
 * scene for each drawing and renders it into an off-screen target. Which way is used depends on a
 * registration shared by the process, so the test takes the row shader out for the second drawing
 * and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pieces/JointMasks.h"
#include "pieces/PieceShader.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/SoftwareRaster.h"
#include "platform/Texture.h"

using namespace tess;

namespace {

// Pieces drawn a row at a time must give the very pixels of the shader's fragment drawn pixel by
// pixel: every joint mask, both turns of each side, tints, translucent texels and a background
// that shows through.
struct PieceRowCase {
    const char* what;
    Color tint;
    bool picture;
    uint8_t texelAlpha;
};

class PieceRowTest : public ::testing::TestWithParam<PieceRowCase> {
  protected:
    void TearDown() override { Engine::Reset(); }
};

std::vector<uint32_t> DrawPieces(const PieceRowCase& c, Texture* picture) {
    Engine::Reset();
    const int cx = 23, cy = 17, n = int(JointMasks::All().size());
    RenderTarget target(2 * cx * n, 4 * cy);
    Object* camObj = Object::Create("Cam");
    camObj->localPosition = Vec3(float(cx * n), float(2 * cy), -10);
    auto* cam = camObj->AddComponent<Camera>();
    // Half the target height of 68, so one world unit is one pixel and the 46 x 34 quads lie side
    // by side without gaps.
    cam->orthographicSize = float(2 * cy);
    cam->layerMask = Layers::Mask(Layers::PieceDrawing);
    cam->background = Color{0.2f, 0.4f, 0.6f, 0.5f};
    cam->target = &target;
    // The quads are handed plain pointers, so this vector has to keep the materials alive until
    // RenderCamera is done.
    std::vector<std::unique_ptr<Material>> materials;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < n; ++k) {
            auto m = std::make_unique<Material>(PieceShader(), "piece");
            m->color = c.tint;
            if (c.picture) {
                m->SetMainTexture(picture);
                // With the offset below, the vertical range runs from -0.35 to 0.95, so reads
                // beyond the picture's edge are compared too.
                m->SetTextureScale("_MainTex", Vec2(0.7f, 1.3f));
                m->SetTextureOffset("_MainTex", Vec2(0.1f * float(k), -0.35f));
            }
            for (int side = 1; side <= 4; ++side) {
                m->SetTexture("_Side" + std::to_string(side),
                              JointMasks::All()[size_t((k + side) % n)]);
                // Adding row flips the parity, so the second row repeats the first one's masks
                // with each side turned the other way.
                m->SetFloat("_Invert" + std::to_string(side), float((k + side + row) % 2));
            }
            Object* o = Object::Create("Quad");
            o->layer = Layers::PieceDrawing;
            o->localPosition = Vec3(float(2 * cx * k + cx), float(2 * cy * row + cy), 0);
            o->localScale = Vec3(float(2 * cx), float(2 * cy), 1);
            o->AddComponent<QuadRenderer>()->material = m.get();
            materials.push_back(std::move(m));
        }
    Renderer::RenderCamera(*cam);
    return std::vector<uint32_t>(target.Pixels().begin(), target.Pixels().end());
}

TEST_P(PieceRowTest, RowsMatchTheFragmentPixelForPixel) {
    const PieceRowCase& c = GetParam();
    Texture picture(37, 29, "picture");
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.SetPixel(x, y,
                             uint32_t(c.texelAlpha) << 24 | uint32_t(x * 7) << 16 |
                                 uint32_t(y * 9) << 8 | uint32_t((x + y) * 3));
    const SoftwareRaster::RowShader row = SoftwareRaster::RowShaderFor(PieceShader());
    // Without a row shader both drawings would take the same path and the comparison would prove
    // nothing.
    ASSERT_NE(row, nullptr);
    const std::vector<uint32_t> byRows = DrawPieces(c, &picture);
    SoftwareRaster::SetRowShader(PieceShader(), nullptr);
    const std::vector<uint32_t> byPixels = DrawPieces(c, &picture);
    // Put back before the assertions, because a fatal one would return and leave the shader
    // unregistered for later tests.
    SoftwareRaster::SetRowShader(PieceShader(), row);
    ASSERT_EQ(byRows.size(), byPixels.size());
    size_t covered = 0;
    for (size_t i = 0; i < byRows.size(); ++i) {
        ASSERT_EQ(byRows[i], byPixels[i]) << c.what << " at pixel " << i;
        // Counts pixels that differ from the first one, to catch two equal but empty drawings. The
        // fully transparent picture is exempt below, as it may leave just the background.
        covered += byRows[i] != byRows[0];
    }
    if (!c.picture || c.texelAlpha != 0) {
        EXPECT_GT(covered, byRows.size() / 10) << c.what << ": the pieces drew nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceRowTest,
    ::testing::Values(PieceRowCase{"opaque picture, white", {1, 1, 1, 1}, true, 0xff},
                      PieceRowCase{"opaque picture, tinted", {0.5f, 0.8f, 1, 0.7f}, true, 0xff},
                      PieceRowCase{"translucent picture", {1, 1, 1, 1}, true, 0x80},
                      PieceRowCase{"transparent picture", {1, 1, 1, 1}, true, 0},
                      PieceRowCase{"no picture, tinted", {0.3f, 0.6f, 0.9f, 0.8f}, false, 0xff}),
    [](const ::testing::TestParamInfo<PieceRowCase>& info) { return std::to_string(info.index); });

} // namespace
