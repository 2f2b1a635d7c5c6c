#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Color.h"

namespace tess {

class Texture;

// Resizes a readable texture in place, by point sampling or bilinear interpolation. The result
// rows are cut into one slice per processor: workers started for the call take all slices but
// the last, which the calling thread computes before it waits for the others. One scaling at a
// time: every call shares the static state below.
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

    // Shared by the slices of one call; the colour arrays are empty outside a call. The result
    // is left uninitialised until its slice writes it, so that the pages of a large result are
    // first touched by the workers in parallel rather than zeroed by the calling thread.
    static inline std::vector<Color> texColors;
    static inline Color* newColors = nullptr; // w2 x new height colours
    static inline int32_t w = 0;
    static inline int32_t w2 = 0;
    static inline float ratioX = 0;
    static inline float ratioY = 0;
    static inline int32_t finishCount = 0;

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

  private:
    static void ThreadedScale(Texture& tex, int32_t newWidth, int32_t newHeight, bool useBilinear);
    static Color ColorLerpUnclamped(const Color& c1, const Color& c2, float value);
    static void FinishSlice();

    struct Release {
        void operator()(Color* p) const;
    };
    static inline std::unique_ptr<Color, Release> newStorage_;
    // Made on first use and kept for the life of the process.
    static inline std::unique_ptr<std::mutex> mutex;
    static inline std::vector<Slice> lastSlices_;
};

} // namespace tess
