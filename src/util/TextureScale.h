#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Color.h"
#include "platform/PixelStore.h"

namespace tess {

class Texture;

// Resizes a readable texture in place, by point sampling or bilinear interpolation. The result
// rows are cut into one slice per processor: workers take all slices but the last, which the
// calling thread computes before it waits for the others. One scaling at a time: every call
// shares the static state below.
//
// Pixels stay 32-bit from source to result: point sampling copies them, bilinear turns the four
// it blends into colours inside its slice. The workers are the process's WorkerPool, woken for
// each call; the calling thread waits for the finished count on a condition, never polls. The
// result buffer is never cleared: it is kept between calls (up to kKeptPixels), and storage it
// grows by is left unwritten until the slices write it.
class TextureScale {
  public:
    // One slice of result rows, [start, end).
    class ThreadData {
      public:
        int32_t start, end;
        ThreadData(int32_t s, int32_t e) : start(s), end(e) {}
    };

    static void Point(Texture& tex, int32_t newWidth, int32_t newHeight);
    static void Bilinear(Texture& tex, int32_t newWidth, int32_t newHeight);

    // Slice bodies; obj is the slice's ThreadData, handed over as a thread argument.
    static void PointScale(void* obj);
    static void BilinearScale(void* obj);

    // Shared by the slices of one call; none outside a call.
    static inline const uint32_t* texColors = nullptr; // w x source height pixels
    static inline uint32_t* newColors = nullptr;       // w2 x new height pixels
    static inline int32_t w = 0;
    static inline int32_t w2 = 0;
    static inline float ratioX = 0;
    static inline float ratioY = 0;
    static inline int32_t finishCount = 0; // guarded by the scaler's mutex

    // Processor count used for slicing; 0 asks the machine (tests set it).
    static inline int processorCountOverride = 0;
    static int ProcessorCount();

    // The slices of the last call in order, and whether the calling thread computed each.
    struct Slice {
        int32_t start, end;
        bool onCaller;
        bool operator==(const Slice&) const = default;
    };
    static const std::vector<Slice>& LastSlices() { return lastSlices_; }
    // Workers started so far; they wait for the next call.
    static size_t PoolSize();

    // A kept result buffer larger than this many pixels (64 MB) is given back after the call.
    static constexpr size_t kKeptPixels = size_t(16) << 20;

  private:
    static void ThreadedScale(Texture& tex, int32_t newWidth, int32_t newHeight, bool useBilinear);
    static Color ColorLerpUnclamped(const Color& c1, const Color& c2, float value);
    static void FinishSlice();

    // Source size in pixels, so that every index stays inside.
    static inline int64_t count_ = 0;
    static inline std::vector<Slice> lastSlices_;
    static inline PixelStore result_;
};

} // namespace tess
