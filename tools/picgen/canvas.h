#pragma once

#include "color.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Float image rendered at several samples per output pixel. Every drawing routine works in
// output-pixel coordinates and simply decides per sample; the box filter on save turns those
// hard decisions into anti-aliased edges.
class Canvas {
  public:
    // outScale: output pixels per picture unit on save (samples must be a multiple of it). The
    // scenes draw in picture units, so a larger output shows the same picture in finer detail.
    Canvas(int width, int height, int samples, int outScale = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    // Calls f(x, y, colour&) for every sample whose centre lies in [x0, x1) x [y0, y1).
    template <class F> void shade(float x0, float y0, float x1, float y1, F&& f) {
        int s = samples_;
        int sx0 = std::max(0, static_cast<int>(std::floor(x0 * s)));
        int sy0 = std::max(0, static_cast<int>(std::floor(y0 * s)));
        int sx1 = std::min(width_ * s, static_cast<int>(std::ceil(x1 * s)));
        int sy1 = std::min(height_ * s, static_cast<int>(std::ceil(y1 * s)));
        float inv = 1.0f / s;
        for (int sy = sy0; sy < sy1; ++sy) {
            float y = (sy + 0.5f) * inv;
            Color* row = &pixels_[static_cast<size_t>(sy) * width_ * s];
            for (int sx = sx0; sx < sx1; ++sx)
                f((sx + 0.5f) * inv, y, row[sx]);
        }
    }
    template <class F> void shadeAll(F&& f) {
        shade(0, 0, static_cast<float>(width_), static_cast<float>(height_), f);
    }

    // Nearest sample, clamped to the picture; used for reflections.
    Color sample(float x, float y) const;

    // PNG, or JPEG at jpegQuality (1 to 100) when the path ends in ".jpg".
    bool savePng(const std::string& path, int jpegQuality = 90) const;

  private:
    int width_, height_, samples_, outScale_;
    std::vector<Color> pixels_;
};
