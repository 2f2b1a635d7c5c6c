#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"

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
    Texture(int width, int height, std::vector<uint32_t> pixels, std::string name = "");
    // An empty pixel vector with room for count pixels, made from a released texture's pixels
    // when one fits: to fill and give to the constructor above.
    static std::vector<uint32_t> Buffer(size_t count);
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

    uint32_t GetPixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, uint32_t argb) {
        pixels_[static_cast<size_t>(y) * width_ + x] = argb;
    }
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    uint32_t* Data() { return pixels_.data(); }
    const uint32_t* Data() const { return pixels_.data(); }
    std::vector<uint32_t>& Pixels() { return pixels_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Changes the size; the pixels are undefined (cleared) afterwards.
    bool Resize(int width, int height);
    // Takes pixels of a new size, laid out row by row, and gives the old ones back in their place
    // (for reuse: a whole texture is written without clearing it first). Refuses, with a log
    // line, a size of zero or less or a pixel count other than width x height.
    bool TakePixels(int width, int height, std::vector<uint32_t>& pixels);
    // Marks the pixels changed, so drawing uploads them again. Versions are unique across all
    // textures, so a new texture at a freed one's address never looks already uploaded.
    void Apply() { version_ = NextVersion(); }
    uint64_t Version() const { return version_; }
    void Fill(uint32_t argb);

    // Number of textures alive (tests use it to find leaks).
    static int LiveCount();
    static uint64_t NextVersion();

  private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = NextVersion();
};

} // namespace tess
