/*
 * Checks the in-place resizing of a Texture, by nearest pixel and by bilinear blend, for exact
 * pixels and for how the rows are shared among threads. Small cases compare with values worked out
 * in advance; larger ones compare with reference functions that repeat the scaler's float
 * arithmetic step by step, because its rounding decides which pixel is picked. The scaler keeps
 * its processor override, worker threads and result buffer in static state that outlives a call,
 * so the fixture resets the override and some tests set up that state on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/Texture.h"
#include "util/TextureScale.h"

using namespace tess;

namespace {

using Slice = TextureScale::Slice;

// Copies the pixels, so the source vector is still intact when the reference functions read it
// after the scaling.
PixelStore Store(const std::vector<uint32_t>& v) {
    return PixelStore(v.begin(), v.end());
}
std::vector<uint32_t> Plain(const PixelStore& v) {
    return std::vector<uint32_t>(v.begin(), v.end());
}

// Every pixel a different value, so a result tells which source pixel it came from.
void Number(Texture& t) {
    // The row goes above the low byte and the column into it: column 2 of row 2 becomes
    // 0xff000202. Values stay distinct only up to a width of 256.
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            t.SetPixel(x, y, 0xff000000u | uint32_t(y * 256 + x));
}

struct TextureScaleTest : ::testing::Test {
    // The override is static, so a value left here would reach the next test; at 0 the scaler
    // counts the processors itself.
    void TearDown() override { TextureScale::processorCountOverride = 0; }
};

// There are as many slices as processors, but no more than rows, and each takes the whole quotient
// of rows. Ten rows on four processors give 10 / 4 = 2 rows a slice, and the last one, on the
// calling thread, runs on to the end with rows 6 to 9. Three rows on eight processors make three
// slices of one row.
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
            // The calling thread's slice is counted as finished too, not just those of the
            // workers.
            EXPECT_EQ(TextureScale::finishCount, int(c.slices.size()));
            EXPECT_EQ(t.height(), c.newHeight);
            EXPECT_TRUE(TextureScale::texColors == nullptr && TextureScale::newColors == nullptr);
        }
    }
}

TEST_F(TextureScaleTest, PointPicksEveryOtherPixelDownAndRepeatsBlocksUp) {
    TextureScale::processorCountOverride = 2;
    Texture down(4, 4);
    Number(down);
    const uint64_t before = down.Version();
    // The ratio is 4 / 2 = 2, so result pixel (1, 1) reads index 2 * 4 + 2 = 10, which is column 2
    // of row 2.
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
        // Source column x * 5 / 6 holds red x / 6, give or take one step of an 8-bit channel.
        // Column 5 samples 4.17 and gets 0.83, not the 1 at the ramp's end.
        const Color c = Color::FromArgb(t.GetPixel(x, 0));
        EXPECT_NEAR(c.r, x / 6.0f, 1.0f / 255) << x;
        EXPECT_FLOAT_EQ(c.a, 1);
    }
    EXPECT_LT(Color::FromArgb(t.GetPixel(5, 1)).r, 0.9f) << "the last column falls short";

    // Rows blend alike; a one-pixel-wide source gives its neighbour column no weight.
    Texture line(1, 3);
    line.SetPixel(0, 0, 0xff000000);
    line.SetPixel(0, 2, 0xffffffff);
    line.SetPixel(0, 1, 0xff808080);
    // The row ratio is 2 / 2 = 1, so rows 0 and 1 come through unblended and the white third row
    // gets no weight.
    TextureScale::Bilinear(line, 2, 2);
    EXPECT_EQ(line.GetPixel(1, 0), 0xff000000u);
    EXPECT_EQ(line.GetPixel(0, 1), 0xff808080u);
}

// The scaler's arithmetic written out plainly: single-precision ratios and sums, each source
// index clamped into the array.
size_t Clamp(int64_t i, size_t n) {
    // The array must not be empty: the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    return size_t(std::clamp<int64_t>(i, 0, int64_t(n) - 1));
}

std::vector<uint32_t> PointByHand(const std::vector<uint32_t>& src, int w, int h, int w2, int h2) {
    const float rx = float(w) / float(w2), ry = float(h) / float(h2);
    std::vector<uint32_t> out;
    for (int y = 0; y < h2; ++y) {
        // The row is cut to a whole number before the multiplication, so its fraction cannot shift
        // the columns. From 7x5 to 3x9, row 2 gives 1.11, hence 1 and a start of 7; column 2 adds
        // 4.67, and 11.67 picks index 11.
        const float r = float(int64_t(ry * float(y)) * w);
        for (int x = 0; x < w2; ++x)
            out.push_back(src[Clamp(int64_t(r + rx * float(x)), src.size())]);
    }
    return out;
}

std::vector<uint32_t> BilinearByHand(const std::vector<uint32_t>& src, int w, int h, int w2,
                                     int h2) {
    // Each ratio is (size - 1) / new size, taken through two divisions because the results are
    // compared bit for bit. A source width of 1 divides by zero to infinity and ends as a ratio of
    // 0, so every column samples column 0.
    const float rx = 1.0f / (float(w2) / float(w - 1)), ry = 1.0f / (float(h2) / float(h - 1));
    auto at = [&](int64_t i) { return Color::FromArgb(src[Clamp(i, src.size())]); };
    auto lerp = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    std::vector<uint32_t> out;
    for (int y = 0; y < h2; ++y) {
        const int64_t yf = int64_t(std::floor(float(y) * ry));
        for (int x = 0; x < w2; ++x) {
            const int64_t xf = int64_t(std::floor(float(x) * rx));
            // The fraction left over is the right neighbour's weight: from width 2 to 5, column 4
            // samples 0.8, so it takes 0.2 of column 0 and 0.8 of column 1.
            const float xl = float(x) * rx - float(xf);
            const Color top = lerp(at(yf * w + xf), at(yf * w + xf + 1), xl);
            const Color bottom = lerp(at((yf + 1) * w + xf), at((yf + 1) * w + xf + 1), xl);
            out.push_back(lerp(top, bottom, float(y) * ry - float(yf)).ToArgb());
        }
    }
    return out;
}

// Source rows and columns picked separately in integers: what the sums above are not.
std::vector<uint32_t> PointByRowAndColumn(const std::vector<uint32_t>& src, int w, int h, int w2,
                                          int h2) {
    const float rx = float(w) / float(w2), ry = float(h) / float(h2);
    std::vector<uint32_t> out;
    for (int y = 0; y < h2; ++y)
        for (int x = 0; x < w2; ++x)
            out.push_back(src[size_t(ry * float(y)) * size_t(w) + size_t(rx * float(x))]);
    return out;
}

TEST_F(TextureScaleTest, ResultsFollowSinglePrecisionSumsOnATableOfSizes) {
    struct Case {
        int w, h, w2, h2, processors;
        bool sumsMatter; // the float sums pick other pixels than rows and columns would
    };
    const Case cases[] = {
        {640, 480, 333, 250, 4, true}, {1024, 1024, 1000, 1000, 15, true}, {7, 5, 3, 9, 2, false},
        {5, 3, 12, 7, 3, false},       {300, 200, 300, 200, 1, false},     {2, 2, 5, 5, 8, false},
    };
    // Twice over: the second pass writes into buffers the first one left behind.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            TextureScale::processorCountOverride = c.processors;
            std::vector<uint32_t> src(size_t(c.w) * size_t(c.h));
            // Point: every pixel numbered. Bilinear: scrambled channels, so every blend shows.
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = 0xff000000u | uint32_t(i);
            Texture p(c.w, c.h, Store(src));
            TextureScale::Point(p, c.w2, c.h2);
            const std::vector<uint32_t> point = PointByHand(src, c.w, c.h, c.w2, c.h2);
            EXPECT_EQ(Plain(p.Pixels()), point)
                << c.w << "x" << c.h << " -> " << c.w2 << "x" << c.h2;
            // Confirms that a size marked as sensitive really is. At 640x480 to 333x250 the lowest
            // rows start past 262,144, where floats are 1/32 apart, so a column position less than
            // 1/64 short of a whole number rounds up to the next pixel.
            EXPECT_EQ(point != PointByRowAndColumn(src, c.w, c.h, c.w2, c.h2), c.sumsMatter)
                << c.w << "x" << c.h;

            for (size_t i = 0; i < src.size(); ++i)
                src[i] = uint32_t(i * 2654435761u);
            Texture b(c.w, c.h, Store(src));
            TextureScale::Bilinear(b, c.w2, c.h2);
            EXPECT_EQ(Plain(b.Pixels()), BilinearByHand(src, c.w, c.h, c.w2, c.h2))
                << c.w << "x" << c.h << " -> " << c.w2 << "x" << c.h2;
        }
}

TEST_F(TextureScaleTest, LargeTextureStaysWithinTheArray) {
    // Past 2^24 pixels the single-precision sums round to neighbouring pixels, and on the last
    // row of this size one lands past the end: it takes the last pixel instead.
    const int w = 4097, h = 4100;
    std::vector<uint32_t> src(size_t(w) * size_t(h));
    // The alpha byte is not forced to 0xff here: indices from 2^24 on need it, and would otherwise
    // repeat the first pixels' values.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint32_t(i);
    const std::vector<uint32_t> want = PointByHand(src, w, h, w, h);
    Texture t(w, h, Store(src));
    TextureScale::Point(t, w, h);
    ASSERT_EQ(t.width(), w);
    EXPECT_TRUE(Plain(t.Pixels()) == want);
    // The last row starts at 16,793,603, which a float rounds to 16,793,604. Adding column 4096
    // gives 16,797,700, the pixel count itself, so the index is clamped to 16,797,699.
    EXPECT_EQ(t.Pixels().back(), uint32_t(size_t(w) * size_t(h) - 1));
}

TEST_F(TextureScaleTest, EveryResultPixelIsWrittenWhateverTheBufferHeldBefore) {
    // The result buffer is never cleared: a pixel a slice skipped would show what the buffer held
    // before (here a marker no numbered source has) or whatever fresh storage held.
    constexpr uint32_t kMarker = 0x12345678u;
    struct Case {
        int processors, w2, h2;
    } cases[] = {
        {1, 150, 150},                              // inside the kept buffer, over the marker
        {4, 150, 151}, {7, 97, 150}, {4, 400, 380}, // beyond it: fresh storage
        {15, 401, 23}, {3, 1, 300},
    };
    for (const Case& c : cases)
        for (bool bilinear : {false, true}) {
            TextureScale::processorCountOverride = c.processors;
            Texture junk(200, 200);
            junk.Fill(kMarker);
            TextureScale::Point(junk, 10, 10); // the buffer kept now holds 200 x 200 markers
            std::vector<uint32_t> src(12 * 9);
            // Opaque pixels blend only into opaque ones, while the marker's alpha byte is 0x12, so
            // a marker in the result cannot be a computed value.
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = 0xff000000u | uint32_t(i * 977);
            Texture t(12, 9, Store(src));
            if (bilinear)
                TextureScale::Bilinear(t, c.w2, c.h2);
            else
                TextureScale::Point(t, c.w2, c.h2);
            const std::vector<uint32_t> want = bilinear ? BilinearByHand(src, 12, 9, c.w2, c.h2)
                                                        : PointByHand(src, 12, 9, c.w2, c.h2);
            EXPECT_EQ(Plain(t.Pixels()), want) << (bilinear ? "bilinear " : "point ") << c.w2 << "x"
                                               << c.h2 << " on " << c.processors;
        }
}

TEST_F(TextureScaleTest, WorkersAreStartedOnceAndServeLaterCalls) {
    TextureScale::processorCountOverride = 5;
    Texture t(8, 8);
    Number(t);
    TextureScale::Point(t, 8, 8);
    const size_t pool = TextureScale::PoolSize();
    // Five slices need four workers beside the calling thread. The pool may be larger when earlier
    // tests in the same run asked for more.
    EXPECT_GE(pool, 4u);
    for (int i = 0; i < 20; ++i) {
        TextureScale::processorCountOverride = 2 + i % 4; // fewer workers needed than there are
        TextureScale::Bilinear(t, 8, 8 + i % 3);
    }
    EXPECT_EQ(TextureScale::PoolSize(), pool);
    EXPECT_EQ(t.height(), 8 + 19 % 3);
}

#if defined(__linux__)
TEST_F(TextureScaleTest, SlicesFollowTheProcessorsTheProcessMayUse) {
    // Kept so that the calling thread's processor mask can be put back afterwards.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "needs two processors";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    Texture t(4, 4);
    Number(t);
    // No override is set here, so the count has to come from the narrowed mask, and ten rows split
    // into two halves.
    TextureScale::Point(t, 4, 10);
    const int counted = TextureScale::ProcessorCount();
    // Put back before the checks, so later tests do not run confined to two processors.
    sched_setaffinity(0, sizeof(all), &all);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(TextureScale::LastSlices(), (std::vector<Slice>{{0, 5, false}, {5, 10, true}}));
}
#endif

TEST_F(TextureScaleTest, SizeBelowOneIsRefusedAndLeavesTheTexture) {
    Texture t(3, 3);
    Number(t);
    // One bad dimension is enough for a refusal, be it a zero width or a negative height, even
    // though the other is valid.
    TextureScale::Point(t, 0, 2);
    TextureScale::Bilinear(t, 2, -1);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.GetPixel(2, 2), 0xff000202u);
}

} // namespace
