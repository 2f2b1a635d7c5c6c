/*
 * Draws integers from one generator shared by all callers and started with a fixed seed, so runs
 * that never call Seed repeat the same sequence.
 */
#include "platform/Random.h"

#include <random>

namespace tess {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x7e55e7a);
    return gen;
}
} // namespace

void Random::Seed(uint64_t seed) {
    Gen().seed(seed);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int32_t>(dist(Gen()));
}

} // namespace tess
