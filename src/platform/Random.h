#pragma once
#include <cstdint>

namespace tess {

// The one shared generator. Game code draws from it and never seeds it; the front end does.
class Random {
  public:
    static void Seed(uint64_t seed);
    // Uniform integer in [min, max); returns min when the range is empty.
    static int32_t Range(int32_t min, int32_t max);
};

} // namespace tess
