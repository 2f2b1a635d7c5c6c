#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/PixelStore.h"

namespace tess {

// A readable texture of 32-bit ARGB pixels (0xAARRGGBB) kept on the CPU. Row 0 is the bottom row,
// so texture coordinate v = 0 is the bottom edge. Owners release what they create.
class Texture {
  public:
    // Refuses a size of zero or less with a log line and gives nullptr.
    static Texture* Create(int width, int height, const std::string& name = "");
    Texture(int width, int height, std::string name = "");
    // Takes over pixels already laid out row by row (row 0 first), so a texture that is written
    // whole at once is not cleared first. Pixels of any other count than width x height are
    // dropped for a cleared texture.
    Texture(int width, int height, PixelStore pixels, std::string name = "");
    // An empty pixel vector with room for count pixels, made from a released texture's pixels
    // when one fits: to fill and give to the constructor above.
    static PixelStore Buffer(size_t count);
    // A texture whose size is known now and whose pixels are made on first use: by `make`, which
    // gives a texture of that size (or nullptr after logging why; the pixels are then plain grey).
    // Prefetch starts `make` on a worker thread, so the first use waits only for what is left.
    // Pictures are made this way, so that start-up decodes only what it shows.
    using Maker = std::function<Texture*()>;
    static Texture* CreateLater(int width, int height, std::string name, Maker make);
    static constexpr uint32_t kMissingPixel = 0xff808080u; // what a texture that failed shows
    void Prefetch();
    // True once the pixels are there (always, for a texture not made later).
    bool Ready() const { return !later_.load(std::memory_order_acquire); }
    // Makes the pixels now if they are still to come (waiting for a prefetch under way).
    void MakeReady() const { Need(); }
    // Waits for every prefetch still running (the program calls it before it ends).
    static void FinishPrefetches();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    // Drawn on screen with linear filtering. Off for textures whose hard edges must meet exactly
    // (the captured pieces: a blended edge texel would let the background through between two
    // pieces that fit).
    bool smooth = true;
    // With smooth off, a copy the screen enlarges is still interpolated (where the drawer writes
    // its surface itself), each copy within its own source rectangle. Set for a texture whose alpha
    // is a cut (opaque or clear, the captured pieces): its enlarged edge is then kept hard, along
    // the interpolated outline, so that pieces that fit leave no pixel between them uncovered.
    bool cutEdges = false;

    uint32_t GetPixel(int x, int y) const {
        Need();
        return pixels_[static_cast<size_t>(y) * width_ + x];
    }
    void SetPixel(int x, int y, uint32_t argb) {
        Need();
        pixels_[static_cast<size_t>(y) * width_ + x] = argb;
    }
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    uint32_t* Data() {
        Need();
        return pixels_.data();
    }
    const uint32_t* Data() const {
        Need();
        return pixels_.data();
    }
    PixelStore& Pixels() {
        Need();
        return pixels_;
    }
    const PixelStore& Pixels() const {
        Need();
        return pixels_;
    }
    // Changes the size; the pixels are undefined (cleared) afterwards.
    bool Resize(int width, int height);
    // Takes pixels of a new size, laid out row by row, and gives the old ones back in their place
    // (for reuse: a whole texture is written without clearing it first). Refuses, with a log
    // line, a size of zero or less or a pixel count other than width x height.
    bool TakePixels(int width, int height, PixelStore& pixels);
    // Marks the pixels changed, so drawing uploads them again. Versions are unique across all
    // textures, so a new texture at a freed one's address never looks already uploaded.
    void Apply() { version_ = NextVersion(); }
    uint64_t Version() const { return version_; }
    void Fill(uint32_t argb);

    // Number of textures alive (tests use it to find leaks).
    static int LiveCount();
    static uint64_t NextVersion();

  private:
    struct Later;
    struct LaterTag {};
    Texture(int width, int height, std::string name, LaterTag);
    void Need() const {
        if (later_.load(std::memory_order_acquire)) [[unlikely]]
            const_cast<Texture*>(this)->MakeNow();
    }
    void MakeNow();
    void TakeUp(Texture* made);

    int width_, height_;
    PixelStore pixels_;
    uint64_t version_ = NextVersion();
    std::atomic<Later*> later_{nullptr};
};

} // namespace tess
