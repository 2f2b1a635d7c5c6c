#include "platform/backend/PictureLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/backend/SurfaceTexture.h"

namespace tess {
namespace {

uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t Be16(const unsigned char* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}

// Walks the chunks up to IEND: a file cut short anywhere is found without inflating anything.
PictureLoader::Header ReadPng(const std::vector<unsigned char>& b) {
    PictureLoader::Header h;
    h.kind = PictureLoader::Header::Kind::Png;
    const size_t n = b.size();
    size_t at = 8;
    bool first = true;
    while (true) {
        if (n - at < 8) {
            h.truncated = true;
            return h;
        }
        const uint32_t len = Be32(&b[at]);
        const unsigned char* type = &b[at + 4];
        if (len > 0x7fffffffu || n - at - 8 < uint64_t{len} + 4) {
            h.truncated = true;
            return h;
        }
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len < 8) return h; // no size: undecodable
            h.width = static_cast<int>(std::min<uint32_t>(Be32(&b[at + 8]), 0x7fffffff));
            h.height = static_cast<int>(std::min<uint32_t>(Be32(&b[at + 12]), 0x7fffffff));
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return h;
        at += 8 + size_t{len} + 4;
    }
}

// The size is in the first start-of-frame segment; the picture is whole when an end-of-image
// marker follows the scan data (the entropy-coded data never holds one).
PictureLoader::Header ReadJpeg(const std::vector<unsigned char>& b) {
    PictureLoader::Header h;
    h.kind = PictureLoader::Header::Kind::Jpeg;
    const size_t n = b.size();
    size_t at = 2;
    bool sized = false;
    while (true) {
        while (at < n && b[at] != 0xff)
            ++at;
        while (at < n && b[at] == 0xff)
            ++at;
        if (at >= n) {
            h.truncated = true;
            return h;
        }
        const unsigned char m = b[at++];
        if (m == 0x01 || m == 0xd8 || (m >= 0xd0 && m <= 0xd7)) continue; // no length field
        if (m == 0xd9) return h; // end of image before any scan: no picture
        if (n - at < 2) {
            h.truncated = true;
            return h;
        }
        const uint32_t len = Be16(&b[at]);
        if (len < 2 || n - at < len) {
            h.truncated = true;
            return h;
        }
        const bool sof = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
        if (sof && !sized && len >= 7) {
            h.height = static_cast<int>(Be16(&b[at + 3]));
            h.width = static_cast<int>(Be16(&b[at + 5]));
            sized = true;
        }
        if (m == 0xda) {
            for (size_t i = n - 1; i > at; --i)
                if (b[i] == 0xd9 && b[i - 1] == 0xff) return h;
            h.truncated = true;
            return h;
        }
        at += len;
    }
}

std::string Describe(const std::string& path) {
    return "Picture '" + path + "' ";
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Log::Write(Describe(path) + "not loaded: the file is missing");
        return false;
    }
    if (!fs::is_regular_file(path, ec)) {
        Log::Write(Describe(path) + "not loaded: not a regular file");
        return false;
    }
    const uint64_t size = fs::file_size(path, ec);
    if (ec) {
        Log::Write(Describe(path) + "not loaded: cannot read its size (" + ec.message() + ")");
        return false;
    }
    if (size == 0) {
        Log::Write(Describe(path) + "not loaded: the file is empty");
        return false;
    }
    if (size > PictureLoader::kMaxFileBytes) {
        Log::Write(Describe(path) + "refused: the file has " + std::to_string(size) +
                   " bytes, more than " + std::to_string(PictureLoader::kMaxFileBytes));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        Log::Write(Describe(path) + "not loaded: the file cannot be read");
        return false;
    }
    return true;
}

bool CheckSize(const std::string& path, int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Write(Describe(path) + "not loaded: its size " + std::to_string(w) + "x" +
                   std::to_string(h) + " is empty");
        return false;
    }
    if (w > PictureLoader::kMaxSide || h > PictureLoader::kMaxSide) {
        Log::Write(Describe(path) + "refused: " + std::to_string(w) + "x" + std::to_string(h) +
                   " is larger than " + std::to_string(PictureLoader::kMaxSide) +
                   " pixels on a side");
        return false;
    }
    return true;
}

} // namespace

PictureLoader::Header PictureLoader::ReadHeader(const std::vector<unsigned char>& b) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ReadPng(b);
    if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return ReadJpeg(b);
    return {};
}

Texture* PictureLoader::Load(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    const Header h = ReadHeader(bytes);
    // Only formats whose header we can check go to the decoder: others (XCF, say) may ask it for
    // an allocation of any size before failing.
    if (h.kind == Header::Kind::Other) {
        Log::Write(Describe(path) + "not loaded: not a picture (PNG or JPEG)");
        return nullptr;
    }
    if (h.truncated) {
        Log::Write(Describe(path) + "not loaded: the file is truncated");
        return nullptr;
    }
    if (!CheckSize(path, h.width, h.height)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::Write(Describe(path) + "not loaded: cannot be decoded (" + SDL_GetError() + ")");
        return nullptr;
    }
    Texture* tex = nullptr;
    if (CheckSize(path, surface->w, surface->h))
        tex = SurfaceTexture::ToTexture(surface, std::filesystem::path(path).stem().string());
    SDL_FreeSurface(surface);
    return tex;
}

} // namespace tess
