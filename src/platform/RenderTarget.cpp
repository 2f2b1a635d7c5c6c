/*
 * Makes off-screen targets and copies pixel rectangles out of them. ReadPixels takes its source
 * from the shared active pointer, so a target must be set there before the call; with none, it
 * logs a line and leaves dst as it was.
 */
#include "platform/RenderTarget.h"

#include <cmath>

#include "platform/Log.h"

namespace tess {

RenderTarget* RenderTarget::active = nullptr;

RenderTarget* RenderTarget::Create(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) {
        Log::Write("RenderTarget '" + name + "' refused: size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not positive");
        return nullptr;
    }
    return new RenderTarget(width, height, name);
}

RenderTarget::RenderTarget(int width, int height, std::string name)
    : Texture(width, height, std::move(name)) {}

RenderTarget::~RenderTarget() {
    // A released target must not stay the one that read-back reads from.
    if (active == this) active = nullptr;
}

void RenderTarget::Clear(uint32_t argb) {
    Fill(argb);
}

void ReadPixels(Texture& dst, Rect src, int dstX, int dstY) {
    const RenderTarget* from = RenderTarget::active;
    if (!from) {
        Log::Write("ReadPixels: no active render target; the screen cannot be read back");
        return;
    }
    // Floor, not a cast, so that a negative start rounds down: -0.5 becomes -1, where a cast would
    // give 0.
    const int sx0 = static_cast<int>(std::floor(src.x));
    const int sy0 = static_cast<int>(std::floor(src.y));
    const int w = static_cast<int>(src.width);
    const int h = static_cast<int>(src.height);
    for (int j = 0; j < h; ++j) {
        const int sy = sy0 + j, dy = dstY + j;
        if (sy < 0 || sy >= from->height() || dy < 0 || dy >= dst.height()) continue;
        // Clip the row once instead of testing every pixel.
        int i0 = 0, i1 = w;
        // Source column sx0 + i and target column dstX + i must both be at least 0. With sx0 = -3
        // and dstX = 0, i starts at 3 and reads source column 0.
        i0 = std::max({i0, -sx0, -dstX});
        i1 = std::min({i1, from->width() - sx0, dst.width() - dstX});
        for (int i = i0; i < i1; ++i)
            dst.SetPixel(dstX + i, dy, from->GetPixel(sx0 + i, sy));
    }
}

} // namespace tess
