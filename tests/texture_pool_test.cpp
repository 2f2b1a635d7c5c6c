/*
 * Checks which pixels a new Texture or RenderTarget starts with when its memory may come from an
 * earlier one. The first test dirties and destroys each object before making the next of the same
 * size. The second hands over a ready-made pixel buffer, once of the right length and once too
 * short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/RenderTarget.h"
#include "platform/Texture.h"

using namespace tess;

namespace {

bool AllZero(const Texture& t) {
    return std::all_of(t.Pixels().begin(), t.Pixels().end(), [](uint32_t p) { return p == 0; });
}

// Released textures lend their pixel buffers to later ones: a new texture must still start
// cleared, whatever the one before it held, for plain textures and render targets alike.
TEST(TexturePool, ReusedPixelsStartCleared) {
    // The second size needs 673,920 pixels after the first one's 691,200, so a smaller texture
    // also follows a larger one.
    const std::pair<int, int> sizes[] = {{960, 720}, {936, 720}, {512, 512}, {1024, 300}};
    for (auto [w, h] : sizes) {
        for (int round = 0; round < 3; ++round) {
            auto dirty = std::make_unique<Texture>(w, h, "dirty");
            dirty->Fill(0xdeadbeefu);
            // Destroyed before the next is made, since only a released buffer can be lent out.
            dirty.reset();
            auto fresh = std::make_unique<Texture>(w, h, "fresh");
            ASSERT_EQ(fresh->Pixels().size(), size_t(w) * size_t(h));
            EXPECT_TRUE(AllZero(*fresh)) << w << "x" << h;
            fresh->Fill(0xffffffffu);
            fresh.reset();
            auto target = std::make_unique<RenderTarget>(w, h);
            EXPECT_TRUE(AllZero(*target)) << "target " << w << "x" << h;
        }
    }
}

TEST(TexturePool, TakenOverPixelsKeepTheirContentOrAreClearedWhenTheyDoNotFit) {
    PixelStore pixels = Texture::Buffer(400 * 300);
    EXPECT_TRUE(pixels.empty());
    EXPECT_GE(pixels.capacity(), size_t(400 * 300));
    for (int i = 0; i < 400 * 300; ++i)
        pixels.push_back(uint32_t(i) * 2654435761u);
    Texture kept(400, 300, std::move(pixels), "kept");
    EXPECT_EQ(kept.GetPixel(0, 0), 0u);
    EXPECT_EQ(kept.GetPixel(7, 2), uint32_t(2 * 400 + 7) * 2654435761u);

    // Ten pixels cannot fill 120,000, so none of their 0xff values may show.
    Texture wrong(400, 300, PixelStore(10, 0xffu), "wrong");
    ASSERT_EQ(wrong.Pixels().size(), size_t(400 * 300));
    EXPECT_TRUE(AllZero(wrong));
}

} // namespace
