#include "util/TextureScale.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <string>
#include <thread>

#include "platform/Log.h"
#include "platform/Texture.h"

namespace tess {

void TextureScale::Point(Texture& tex, int32_t newWidth, int32_t newHeight) {
    ThreadedScale(tex, newWidth, newHeight, false);
}

void TextureScale::Bilinear(Texture& tex, int32_t newWidth, int32_t newHeight) {
    ThreadedScale(tex, newWidth, newHeight, true);
}

int TextureScale::ProcessorCount() {
    if (processorCountOverride > 0) return processorCountOverride;
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

void TextureScale::ThreadedScale(Texture& tex, int32_t newWidth, int32_t newHeight,
                                 bool useBilinear) {
    if (newWidth < 1 || newHeight < 1) {
        Log::Write("TextureScale: texture '" + tex.name + "' not scaled to " +
                   std::to_string(newWidth) + "x" + std::to_string(newHeight) +
                   ": the size must be at least 1x1");
        return;
    }
    texColors = tex.GetPixels();
    const size_t count = static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight);
    // Colours are plain aggregates of floats: raw storage holds them once a slice writes them.
    newStorage_.reset(static_cast<Color*>(::operator new(count * sizeof(Color))));
    newColors = newStorage_.get();
    if (useBilinear) {
        ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(tex.width() - 1));
        ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(tex.height() - 1));
    } else {
        ratioX = static_cast<float>(tex.width()) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(tex.height()) / static_cast<float>(newHeight);
    }
    w = tex.width();
    w2 = newWidth;
    const int32_t slices = std::min(ProcessorCount(), newHeight);
    {
        if (!mutex) mutex = std::make_unique<std::mutex>();
        std::lock_guard<std::mutex> lock(*mutex);
        finishCount = 0;
    }
    void (*body)(void*) = useBilinear ? &BilinearScale : &PointScale;
    lastSlices_.clear();
    if (slices < 2) {
        lastSlices_.push_back({0, newHeight, true});
        ThreadData all(0, newHeight);
        body(&all);
    } else {
        const int32_t s = newHeight / slices;
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(slices - 1));
        for (int32_t i = 0; i < slices - 1; ++i) {
            lastSlices_.push_back({s * i, s * (i + 1), false});
            workers.emplace_back(
                [body, data = ThreadData(s * i, s * (i + 1))]() mutable { body(&data); });
        }
        lastSlices_.push_back({s * (slices - 1), newHeight, true});
        ThreadData last(s * (slices - 1), newHeight);
        body(&last);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(*mutex);
                if (finishCount >= slices) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The count already says every slice is done; joining only gives the threads back.
        for (std::thread& t : workers)
            t.join();
    }
    tex.Resize(newWidth, newHeight);
    // What SetPixels does, straight from the result array.
    std::vector<uint32_t>& pixels = tex.Pixels();
    for (size_t i = 0; i < count; ++i)
        pixels[i] = newColors[i].ToArgb();
    tex.Apply();
    std::vector<Color>().swap(texColors);
    newColors = nullptr;
    newStorage_.reset();
}

void TextureScale::Release::operator()(Color* p) const {
    ::operator delete(p);
}

void TextureScale::FinishSlice() {
    std::lock_guard<std::mutex> lock(*mutex);
    ++finishCount;
}

namespace {

// A source index kept inside the array: the single-precision sums below can land on the pixel
// past the last one once a texture passes 2^24 pixels.
size_t Clamped(int64_t index, int64_t count) {
    return static_cast<size_t>(std::clamp<int64_t>(index, 0, count - 1));
}

} // namespace

void TextureScale::PointScale(void* obj) {
    const ThreadData& data = *static_cast<const ThreadData*>(obj);
    const int64_t count = static_cast<int64_t>(texColors.size());
    for (int32_t y = data.start; y < data.end; ++y) {
        const int64_t r = static_cast<int64_t>(ratioY * static_cast<float>(y)) * w;
        const float rf = static_cast<float>(r);
        Color* out = newColors + static_cast<size_t>(y) * static_cast<size_t>(w2);
        for (int32_t x = 0; x < w2; ++x) {
            const float sum = rf + ratioX * static_cast<float>(x);
            out[x] = texColors[Clamped(static_cast<int64_t>(sum), count)];
        }
    }
    FinishSlice();
}

void TextureScale::BilinearScale(void* obj) {
    const ThreadData& data = *static_cast<const ThreadData*>(obj);
    const int64_t count = static_cast<int64_t>(texColors.size());
    for (int32_t y = data.start; y < data.end; ++y) {
        const float fy = static_cast<float>(y) * ratioY;
        const float yFloor = std::floor(fy);
        const int64_t y1 = static_cast<int64_t>(yFloor) * w;
        const int64_t y2 = (static_cast<int64_t>(yFloor) + 1) * w;
        const float yLerp = fy - yFloor;
        Color* out = newColors + static_cast<size_t>(y) * static_cast<size_t>(w2);
        for (int32_t x = 0; x < w2; ++x) {
            const float fx = static_cast<float>(x) * ratioX;
            const float xFloorF = std::floor(fx);
            const int64_t xFloor = static_cast<int64_t>(xFloorF);
            const float xLerp = fx - xFloorF;
            const Color top = ColorLerpUnclamped(texColors[Clamped(y1 + xFloor, count)],
                                                 texColors[Clamped(y1 + xFloor + 1, count)], xLerp);
            const Color bottom =
                ColorLerpUnclamped(texColors[Clamped(y2 + xFloor, count)],
                                   texColors[Clamped(y2 + xFloor + 1, count)], xLerp);
            out[x] = ColorLerpUnclamped(top, bottom, yLerp);
        }
    }
    FinishSlice();
}

Color TextureScale::ColorLerpUnclamped(const Color& c1, const Color& c2, float value) {
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value,
            c1.b + (c2.b - c1.b) * value, c1.a + (c2.a - c1.a) * value};
}

} // namespace tess
