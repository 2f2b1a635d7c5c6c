#pragma once

#include <cstdint>

// Small deterministic generator: std distributions differ between standard libraries, and the
// pictures must come out identical everywhere for a given seed.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    float uniform(); // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(float p) { return uniform() < p; }
    uint32_t seed() { return static_cast<uint32_t>(next()); }

  private:
    uint64_t state_;
};

uint32_t hash3(int32_t x, int32_t y, uint32_t seed);
float hashFloat(int32_t x, int32_t y, uint32_t seed); // [0, 1)

float valueNoise(float x, float y, uint32_t seed);                              // [0, 1]
float valueNoise1(float x, uint32_t seed);                                      // [0, 1]
float fbm(float x, float y, uint32_t seed, int octaves = 5, float gain = 0.5f); // about [0, 1]
float fbm1(float x, uint32_t seed, int octaves = 5, float gain = 0.5f);
// Sharp-crested noise in [0, 1], good for mountain ridges and veins.
float ridged1(float x, uint32_t seed, int octaves = 6);
float ridged(float x, float y, uint32_t seed, int octaves = 5);

struct VoronoiHit {
    float d1;     // distance to the nearest feature point
    float edge;   // distance to the border of its cell
    float px, py; // nearest feature point
    uint32_t id;  // stable identifier of the nearest cell
};
// Jittered-grid Voronoi with unit cells; jitter 0 gives a square grid, 1 a fully random one.
VoronoiHit voronoi(float x, float y, uint32_t seed, float jitter = 1.0f);
