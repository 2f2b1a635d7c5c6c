#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

// Writes test pictures of any size: fn gives the ARGB colour of each pixel, (0, 0) top-left as in
// the file.
inline bool WritePicture(const std::string& path, int w, int h,
                         const std::function<uint32_t(int x, int y)>& fn, bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = fn(x, y);
    }
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A PNG that is only a header: the size it claims, no pixels.
inline std::string PngHeaderOnly(uint32_t w, uint32_t h) {
    auto be = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string ihdr = be(w) + be(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + ihdr + be(0) + be(0) + "IEND" +
           be(0);
}
