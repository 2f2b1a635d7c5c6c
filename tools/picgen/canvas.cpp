/*
 * Stores the picture as a grid of samples finer than the output and turns it into an image file.
 * Drawing code changes the samples in place and can read one back through sample. On save, savePng
 * averages a square block of samples for each output pixel: every sample is decoded to linear
 * light, and the mean is encoded again before it is rounded to 8 bits.
 */
#include "canvas.h"

#include "noise.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

Canvas::Canvas(int width, int height, int samples, int outScale)
    : width_(width), height_(height), samples_(samples), outScale_(outScale),
      pixels_(static_cast<size_t>(width) * height * samples * samples) {}

Color Canvas::sample(float x, float y) const {
    int s = samples_;
    // A point on the far edge falls one past the end: width 480 with 4 samples and x = 480 gives
    // 1920, which is pulled back to 1919.
    int sx = std::clamp(static_cast<int>(x * s), 0, width_ * s - 1);
    int sy = std::clamp(static_cast<int>(y * s), 0, height_ * s - 1);
    return pixels_[static_cast<size_t>(sy) * width_ * s + sx];
}

namespace {

// The clamp comes before averaging, so an overbright sample of 3.0 counts as 1 in its block.
float toLinear(float c) {
    c = clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float toSrgb(float c) {
    c = clamp01(c);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

} // namespace

bool Canvas::savePng(const std::string& path, int jpegQuality) const {
    const int outW = width_ * outScale_, outH = height_ * outScale_;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        std::fprintf(stderr, "picgen: cannot create surface: %s\n", SDL_GetError());
        return false;
    }
    // Each output pixel averages s x s samples: 4 samples at outScale 2 give s = 2. With samples_
    // a multiple of outScale_, outW * s equals rowSamples, so the blocks tile the store exactly.
    const int s = samples_ / outScale_, rowSamples = width_ * samples_;
    float norm = 1.0f / (s * s);
    auto* bytes = static_cast<Uint8*>(surface->pixels);
    for (int y = 0; y < outH; ++y) {
        Uint8* out = bytes + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < outW; ++x) {
            // Averaging in linear light keeps thin bright lines from turning muddy.
            float acc[3] = {0, 0, 0};
            for (int j = 0; j < s; ++j) {
                const Color* row = &pixels_[static_cast<size_t>(y * s + j) * rowSamples + x * s];
                for (int i = 0; i < s; ++i) {
                    acc[0] += toLinear(row[i].r);
                    acc[1] += toLinear(row[i].g);
                    acc[2] += toLinear(row[i].b);
                }
            }
            // A little dither so smooth skies do not band at 8 bits.
            float dither = hashFloat(x, y, 0x9e37u) - 0.5f;
            for (int c = 0; c < 3; ++c) {
                float v = toSrgb(acc[c] * norm) * 255.0f + dither;
                // Dither can take black below zero and round it to -1, which a Uint8 would wrap to
                // 255, so the clamp must come before the cast.
                out[x * 3 + c] = static_cast<Uint8>(std::clamp(std::lround(v), 0l, 255l));
            }
        }
    }
    // A larger picture goes out as JPEG, which keeps it to a fraction of the PNG's size.
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    bool ok = (jpeg ? IMG_SaveJPG(surface, path.c_str(), jpegQuality)
                    : IMG_SavePNG(surface, path.c_str())) == 0;
    if (!ok) std::fprintf(stderr, "picgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}
