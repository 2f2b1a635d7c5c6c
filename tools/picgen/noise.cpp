/*
 * Turns seeds and coordinates into repeatable pseudo-random values for painting textures. The
 * generator walks a sequence held in its own state, while the free functions keep no state, so a
 * point gets the same value in whatever order points are visited. Integer hashing feeds the
 * lattice noise, lattice noise is summed in octaves for the fractal and ridged variants, and the
 * Voronoi lookup uses the same hash to place and label its cells.
 */
#include "noise.h"

#include <cmath>

// A SplitMix64 step. The state only gains an odd constant, so it passes through all 2^64 values
// before repeating, and a zero seed works like any other.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // 24 bits fit a float's significand exactly, so the largest result is 1 - 2^-24 and rounding
    // cannot produce 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
}

// Unsigned arithmetic lets negative coordinates and overflow wrap predictably.
uint32_t hash3(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float hashFloat(int32_t x, int32_t y, uint32_t seed) {
    return static_cast<float>(hash3(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

namespace {

// Quintic ease whose first and second derivatives vanish at both ends, so neighbouring cells join
// without a crease. It maps 0, 0.5 and 1 to themselves.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float valueNoise(float x, float y, uint32_t seed) {
    // A plain cast would round towards zero; with floor, x = -0.3 lands in cell -1 with fraction
    // 0.7.
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    float a = hashFloat(ix, iy, seed), b = hashFloat(ix + 1, iy, seed);
    float c = hashFloat(ix, iy + 1, seed), d = hashFloat(ix + 1, iy + 1, seed);
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float valueNoise1(float x, uint32_t seed) {
    float fx = std::floor(x);
    int32_t ix = static_cast<int32_t>(fx);
    float t = fade(x - fx);
    float a = hashFloat(ix, 0, seed), b = hashFloat(ix + 1, 0, seed);
    return a + (b - a) * t;
}

// The step between octaves turns the point by about 37 degrees and also doubles the frequency,
// since 1.6^2 + 1.2^2 = 4.
float fbm(float x, float y, uint32_t seed, int octaves, float gain) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + static_cast<uint32_t>(i) * 1013u);
        norm += amp;
        // Rotating each octave hides the grid that value noise would otherwise show.
        float nx = 1.6f * x - 1.2f * y + 17.3f;
        float ny = 1.2f * x + 1.6f * y - 5.1f;
        x = nx;
        y = ny;
        amp *= gain;
    }
    // Dividing by the summed weights gives an average in the range of the base noise. It needs at
    // least one octave, otherwise this is 0 / 0.
    return sum / norm;
}

float fbm1(float x, uint32_t seed, int octaves, float gain) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise1(x, seed + static_cast<uint32_t>(i) * 1013u);
        norm += amp;
        x = x * 2.03f + 11.7f;
        amp *= gain;
    }
    return sum / norm;
}

float ridged1(float x, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        float n = 1 - std::fabs(valueNoise1(x, seed + static_cast<uint32_t>(i) * 733u) * 2 - 1);
        // This is n * n * weight. A first-octave value of 0.5 becomes 0.25 and sets the next
        // weight to 0.5, so fine detail gathers on crests and valleys stay smooth.
        n *= n * weight;
        weight = std::fmin(1.0f, n * 2);
        sum += amp * n;
        norm += amp;
        x = x * 2.1f + 3.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float ridged(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        float n = 1 - std::fabs(valueNoise(x, y, seed + static_cast<uint32_t>(i) * 733u) * 2 - 1);
        sum += amp * n * n;
        norm += amp;
        float nx = 1.6f * x - 1.2f * y + 7.9f;
        float ny = 1.2f * x + 1.6f * y + 2.3f;
        x = nx;
        y = ny;
        amp *= 0.5f;
    }
    return sum / norm;
}

namespace {

void featurePoint(int32_t i, int32_t j, uint32_t seed, float jitter, float& px, float& py) {
    px = i + 0.5f + (hashFloat(i, j, seed) - 0.5f) * jitter;
    py = j + 0.5f + (hashFloat(i, j, seed ^ 0x5bd1e995u) - 0.5f) * jitter;
}

} // namespace

VoronoiHit voronoi(float x, float y, uint32_t seed, float jitter) {
    int32_t cx = static_cast<int32_t>(std::floor(x)), cy = static_cast<int32_t>(std::floor(y));
    VoronoiHit hit{1e9f, 1e9f, 0, 0, 0};
    int32_t bi = 0, bj = 0;
    // With jitter up to 1, the point in the home cell is at most sqrt(2) away, while cells three
    // steps off are at least 2 away, so two rings suffice.
    for (int32_t j = cy - 2; j <= cy + 2; ++j) {
        for (int32_t i = cx - 2; i <= cx + 2; ++i) {
            float px, py;
            featurePoint(i, j, seed, jitter, px, py);
            float d = std::hypot(px - x, py - y);
            if (d < hit.d1) {
                hit.d1 = d;
                hit.px = px;
                hit.py = py;
                bi = i;
                bj = j;
            }
        }
    }
    hit.id = hash3(bi, bj, seed + 1);
    // The distance to the cell border is the distance to the nearest bisector, which keeps
    // leading lines an even width (unlike the usual d2 - d1 shortcut).
    for (int32_t j = bj - 2; j <= bj + 2; ++j) {
        for (int32_t i = bi - 2; i <= bi + 2; ++i) {
            if (i == bi && j == bj) continue;
            float px, py;
            featurePoint(i, j, seed, jitter, px, py);
            float dx = px - hit.px, dy = py - hit.py;
            float len = std::hypot(dx, dy);
            if (len < 1e-6f) continue;
            // Projects the vector from the query to the midpoint onto the line between both
            // feature points. With points at x = 0.5 and 1.5 and a query at 0.7, the border is 0.3
            // away.
            float mx = (px + hit.px) * 0.5f - x, my = (py + hit.py) * 0.5f - y;
            float e = (mx * dx + my * dy) / len;
            if (e < hit.edge) hit.edge = e;
        }
    }
    return hit;
}
