#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/PixelStore.h"

namespace tess {

class Texture;

// Loads PNG, JPEG and (on the desktop) WebP pictures (and whatever else SDL_image recognises by
// content) into textures. The file's own header is checked before decoding, so a damaged or
// oversized file is refused with one log line instead of reaching the decoder.
class PictureLoader {
  public:
    static constexpr int kMaxSide = 8192;
    // The decode of the largest picture accepted, its copy in our pixel format and the file
    // together stay within a few hundred megabytes.
    static constexpr int64_t kMaxPixels = 24'000'000;
    // A JPEG is decoded at 1/2, 1/4 or 1/8 of its size by the decoder itself when it is to be
    // reduced, so a phone's photo is shrunk while it is read, up to this cap from its header.
    static constexpr int kMaxJpegSide = 65500;
    static constexpr int64_t kMaxJpegPixels = 200'000'000;
    static constexpr uint64_t kMaxFileBytes = 256ull << 20;
    // A progressive JPEG is decoded scan by scan, each over the whole picture: a camera's file has
    // about ten; a file of thousands would hold the game for as long as it takes.
    static constexpr int kMaxScans = 100;

    using Fault = Assets::PictureFault;
    static Texture* Load(const std::string& path, int coverWidth = 0, int coverHeight = 0,
                         Fault* fault = nullptr);
    static bool Probe(const std::string& path, int& width, int& height, Fault* fault = nullptr);

    // What the header says about a file's contents.
    struct Header {
        enum class Kind { Png, Jpeg, Webp, Other } kind = Kind::Other;
        int width = 0, height = 0; // as stored
        bool truncated = false;
        // The EXIF orientation of a JPEG (1 to 8; 1 when none): 5 to 8 turn it a quarter, so the
        // picture as shown is height x width.
        int orientation = 1;
        bool Turned() const { return orientation >= 5 && orientation <= 8; }
        int scans = 0; // of a JPEG, counted up to one past kMaxScans
    };
    static Header ReadHeader(const std::vector<unsigned char>& bytes);
    // The formats the decoder of this build reads, for messages: "PNG, JPEG or WebP".
    static const char* Formats();
    // The whole factor by which a width x height picture is reduced to cover the given size.
    static int ReductionFactor(int width, int height, int coverWidth, int coverHeight);
    // Pixels (row 0 at the bottom) of a w x h picture as its EXIF orientation shows it; w and h
    // become the shown size.
    static PixelStore Orient(const PixelStore& pixels, int& w, int& h, int orientation);
};

} // namespace tess
