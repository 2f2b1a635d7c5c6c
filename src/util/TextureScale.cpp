#include "util/TextureScale.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <new>
#include <string>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/WorkerPool.h"

namespace tess {

void TextureScale::Point(Texture& tex, int32_t newWidth, int32_t newHeight) {
    ThreadedScale(tex, newWidth, newHeight, false);
}

void TextureScale::Bilinear(Texture& tex, int32_t newWidth, int32_t newHeight) {
    ThreadedScale(tex, newWidth, newHeight, true);
}

int TextureScale::ProcessorCount() {
    if (processorCountOverride > 0) return processorCountOverride;
#if defined(__linux__)
    // The processors this process may run on: under taskset or a container's limit there are
    // fewer than the machine has, and more slices than those would only wait for each other.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

// Guards finishCount; made on first use and kept for the life of the process.
std::mutex& FinishMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::condition_variable& FinishSignal() {
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}

} // namespace

size_t TextureScale::PoolSize() {
    return WorkerPool::Size();
}

void TextureScale::ThreadedScale(Texture& tex, int32_t newWidth, int32_t newHeight,
                                 bool useBilinear) {
    if (newWidth < 1 || newHeight < 1) {
        Log::Write("TextureScale: texture '" + tex.name + "' not scaled to " +
                   std::to_string(newWidth) + "x" + std::to_string(newHeight) +
                   ": the size must be at least 1x1");
        return;
    }
    texColors = tex.Data();
    count_ = static_cast<int64_t>(tex.Pixels().size());
    const size_t count = static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight);
    // Nothing is cleared or copied, not even into fresh storage: the old content is dropped
    // first (a growth would copy it over), and the slices cover [0, newHeight), each writing
    // every pixel of its rows, so each first touches its own pages on its own thread.
    if (result_.capacity() < count) PixelStore().swap(result_);
    result_.resize(count);
    newColors = result_.data();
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
    void (*body)(void*) = useBilinear ? &BilinearScale : &PointScale;
    lastSlices_.clear();
    {
        std::lock_guard<std::mutex> lock(FinishMutex());
        finishCount = 0;
    }
    if (slices < 2) {
        lastSlices_.push_back({0, newHeight, true});
        ThreadData all(0, newHeight);
        body(&all);
    } else {
        const int32_t s = newHeight / slices;
        for (int32_t i = 0; i < slices - 1; ++i)
            lastSlices_.push_back({s * i, s * (i + 1), false});
        lastSlices_.push_back({s * (slices - 1), newHeight, true});
        WorkerPool::Dispatch(slices - 1, [body, s](int i) {
            ThreadData data(s * i, s * (i + 1));
            body(&data);
        });
        ThreadData last(s * (slices - 1), newHeight);
        body(&last);
        std::unique_lock<std::mutex> lock(FinishMutex());
        FinishSignal().wait(lock, [&] { return finishCount >= slices; });
    }
    tex.TakePixels(newWidth, newHeight, result_);
    tex.Apply();
    // result_ now holds the old pixels: the next call writes into them.
    if (result_.capacity() > kKeptPixels) PixelStore().swap(result_);
    texColors = nullptr;
    newColors = nullptr;
}

void TextureScale::FinishSlice() {
    {
        std::lock_guard<std::mutex> lock(FinishMutex());
        ++finishCount;
    }
    FinishSignal().notify_one();
}

namespace {

// A source index kept inside the array: the single-precision sums below can land on the pixel
// past the last one once a texture passes 2^24 pixels.
size_t Clamped(int64_t index, int64_t count) {
    return static_cast<size_t>(std::clamp<int64_t>(index, 0, count - 1));
}

// Channel values as Color::FromArgb gives them, looked up.
struct ChannelTable {
    float v[256];
    ChannelTable() {
        for (int i = 0; i < 256; ++i)
            v[i] = static_cast<float>(i) / 255.0f;
    }
};
const ChannelTable kChannels;

Color Unpacked(uint32_t p) {
    return {kChannels.v[(p >> 16) & 0xff], kChannels.v[(p >> 8) & 0xff], kChannels.v[p & 0xff],
            kChannels.v[p >> 24]};
}

} // namespace

void TextureScale::PointScale(void* obj) {
    const ThreadData& data = *static_cast<const ThreadData*>(obj);
    for (int32_t y = data.start; y < data.end; ++y) {
        const int64_t r = static_cast<int64_t>(ratioY * static_cast<float>(y)) * w;
        const float rf = static_cast<float>(r);
        uint32_t* out = newColors + static_cast<size_t>(y) * static_cast<size_t>(w2);
        for (int32_t x = 0; x < w2; ++x) {
            const float sum = rf + ratioX * static_cast<float>(x);
            out[x] = texColors[Clamped(static_cast<int64_t>(sum), count_)];
        }
    }
    FinishSlice();
}

void TextureScale::BilinearScale(void* obj) {
    const ThreadData& data = *static_cast<const ThreadData*>(obj);
    const int64_t count = count_;
    auto at = [count](int64_t i) { return Unpacked(texColors[Clamped(i, count)]); };
    for (int32_t y = data.start; y < data.end; ++y) {
        const float fy = static_cast<float>(y) * ratioY;
        const float yFloor = std::floor(fy);
        const int64_t y1 = static_cast<int64_t>(yFloor) * w;
        const int64_t y2 = (static_cast<int64_t>(yFloor) + 1) * w;
        const float yLerp = fy - yFloor;
        uint32_t* out = newColors + static_cast<size_t>(y) * static_cast<size_t>(w2);
        for (int32_t x = 0; x < w2; ++x) {
            const float fx = static_cast<float>(x) * ratioX;
            const float xFloorF = std::floor(fx);
            const int64_t xFloor = static_cast<int64_t>(xFloorF);
            const float xLerp = fx - xFloorF;
            const Color top = ColorLerpUnclamped(at(y1 + xFloor), at(y1 + xFloor + 1), xLerp);
            const Color bottom = ColorLerpUnclamped(at(y2 + xFloor), at(y2 + xFloor + 1), xLerp);
            out[x] = ColorLerpUnclamped(top, bottom, yLerp).ToArgb();
        }
    }
    FinishSlice();
}

Color TextureScale::ColorLerpUnclamped(const Color& c1, const Color& c2, float value) {
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value,
            c1.b + (c2.b - c1.b) * value, c1.a + (c2.a - c1.a) * value};
}

} // namespace tess
