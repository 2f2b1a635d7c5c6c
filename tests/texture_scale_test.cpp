#include <gtest/gtest.h>

#include "platform/Texture.h"
#include "util/TextureScale.h"

using namespace tess;

namespace {

using Slice = TextureScale::Slice;

// Every pixel a different value, so a result tells which source pixel it came from.
void Number(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            t.SetPixel(x, y, 0xff000000u | uint32_t(y * 256 + x));
}

struct TextureScaleTest : ::testing::Test {
    void TearDown() override { TextureScale::processorCountOverride = 0; }
};

TEST_F(TextureScaleTest, RowsAreSlicedPerProcessorWithTheRestOnTheCallingThread) {
    struct Case {
        int processors, newHeight;
        std::vector<Slice> slices;
    };
    const Case cases[] = {
        {4, 10, {{0, 2, false}, {2, 4, false}, {4, 6, false}, {6, 10, true}}},
        {4, 1, {{0, 1, true}}},
        {1, 7, {{0, 7, true}}},
        {8, 3, {{0, 1, false}, {1, 2, false}, {2, 3, true}}},
    };
    for (const Case& c : cases) {
        TextureScale::processorCountOverride = c.processors;
        for (bool bilinear : {false, true}) {
            Texture t(4, 4);
            Number(t);
            if (bilinear)
                TextureScale::Bilinear(t, 3, c.newHeight);
            else
                TextureScale::Point(t, 3, c.newHeight);
            EXPECT_EQ(TextureScale::LastSlices(), c.slices) << c.processors << "/" << c.newHeight;
            EXPECT_EQ(TextureScale::finishCount, int(c.slices.size()));
            EXPECT_EQ(t.height(), c.newHeight);
            EXPECT_TRUE(TextureScale::texColors.empty() && TextureScale::newColors == nullptr);
        }
    }
}

TEST_F(TextureScaleTest, PointPicksEveryOtherPixelDownAndRepeatsBlocksUp) {
    TextureScale::processorCountOverride = 2;
    Texture down(4, 4);
    Number(down);
    const uint64_t before = down.Version();
    TextureScale::Point(down, 2, 2);
    ASSERT_EQ(down.width(), 2);
    EXPECT_GT(down.Version(), before);
    // (column, row) of the source: (0, 0), (2, 0), (0, 2), (2, 2).
    EXPECT_EQ(down.GetPixel(0, 0), 0xff000000u);
    EXPECT_EQ(down.GetPixel(1, 0), 0xff000002u);
    EXPECT_EQ(down.GetPixel(0, 1), 0xff000200u);
    EXPECT_EQ(down.GetPixel(1, 1), 0xff000202u);

    Texture up(2, 2);
    Number(up);
    TextureScale::Point(up, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(up.GetPixel(x, y), 0xff000000u | uint32_t((y / 2) * 256 + x / 2)) << x << y;
}

TEST_F(TextureScaleTest, BilinearToTheSameSizeShiftsSamplesWithoutClamping) {
    // A ramp of red 0, 0.2 .. 1 along x: column x samples source column x * 5 / 6.
    Texture t(6, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            t.SetPixel(x, y, Color{x / 5.0f, 0, 0, 1}.ToArgb());
    TextureScale::Bilinear(t, 6, 2);
    for (int x = 0; x < 6; ++x) {
        const Color c = Color::FromArgb(t.GetPixel(x, 0));
        EXPECT_NEAR(c.r, x / 6.0f, 1.0f / 255) << x;
        EXPECT_FLOAT_EQ(c.a, 1);
    }
    EXPECT_LT(Color::FromArgb(t.GetPixel(5, 1)).r, 0.9f) << "the last column falls short";

    // Rows blend alike, and a one-pixel source blends with itself instead of reading past it.
    Texture line(1, 3);
    line.SetPixel(0, 0, 0xff000000);
    line.SetPixel(0, 2, 0xffffffff);
    line.SetPixel(0, 1, 0xff808080);
    TextureScale::Bilinear(line, 2, 2);
    EXPECT_EQ(line.GetPixel(1, 0), 0xff000000u);
    EXPECT_EQ(line.GetPixel(0, 1), 0xff808080u);
}

TEST_F(TextureScaleTest, LargeTexturePicksExactPixelsWithinTheArray) {
    // Past 2^24 pixels single-precision index sums round to neighbouring pixels, and on the last
    // row of this size to pixels past the end.
    const int w = 4097, h = 4100;
    Texture t(w, h);
    for (size_t i = 0; i < t.Pixels().size(); ++i)
        t.Pixels()[i] = uint32_t(i);
    TextureScale::Point(t, w, h);
    ASSERT_EQ(t.width(), w);
    size_t wrong = 0;
    for (size_t i = 0; i < t.Pixels().size(); ++i)
        wrong += t.Pixels()[i] != uint32_t(i);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(TextureScaleTest, SizeBelowOneIsRefusedAndLeavesTheTexture) {
    Texture t(3, 3);
    Number(t);
    TextureScale::Point(t, 0, 2);
    TextureScale::Bilinear(t, 2, -1);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.GetPixel(2, 2), 0xff000202u);
}

} // namespace
