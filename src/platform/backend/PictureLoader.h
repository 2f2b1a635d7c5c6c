#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tess {

class Texture;

// Loads PNG and JPEG pictures (and whatever else SDL_image recognises by content) into textures.
// The file's own header is checked before decoding, so a damaged or oversized file is refused
// with one log line instead of reaching the decoder.
class PictureLoader {
  public:
    static constexpr int kMaxSide = 8192;
    static constexpr uint64_t kMaxFileBytes = 256ull << 20;

    static Texture* Load(const std::string& path);

    // What the header says about a file's contents.
    struct Header {
        enum class Kind { Png, Jpeg, Other } kind = Kind::Other;
        int width = 0, height = 0;
        bool truncated = false;
    };
    static Header ReadHeader(const std::vector<unsigned char>& bytes);
};

} // namespace tess
