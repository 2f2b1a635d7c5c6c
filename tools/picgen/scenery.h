#pragma once

#include "draw.h"
#include "noise.h"

#include <cstdint>
#include <vector>

// Building blocks shared by the landscape pictures.

struct CloudLayer {
    float y0, y1;         // vertical band the clouds live in
    float scaleX, scaleY; // feature size in pixels
    float cover;          // 0 = clear sky, 1 = overcast
    Color light, shadow;
    float opacity;
    uint32_t seed;
};
void drawClouds(Canvas& cv, const CloudLayer& layer);

void drawStars(Canvas& cv, Rng& rng, int count, float yMax, Color tint);
void drawSun(Canvas& cv, float cx, float cy, float r, Color core, Color halo, float haloRadius);
void drawMoon(Canvas& cv, float cx, float cy, float r, Color light, uint32_t seed);

struct MountainLayer {
    float base;       // foot of the range; the layer is filled down to the bottom
    float height;     // how far the highest peaks rise above the foot
    float freq;       // ridge features per pixel
    float peakiness;  // >1 makes sharper, more isolated peaks
    Color lit, shade; // rock facing and turned away from the light (which comes from the left)
    Color low;        // towards the foot
    float snowLine;   // snow above this y; negative for none
    Color snow;
    Color haze;
    float hazeAmount; // atmospheric perspective for distant ranges
    float mist;       // extra haze pooling at the foot
    uint32_t seed;
};
// Returns the ridge height for each output column so callers can place things on it.
std::vector<float> drawMountains(Canvas& cv, const MountainLayer& m);

// Rolling ground filled from a smooth ridge downwards, textured with noise.
struct HillLayer {
    float base, height, freq;
    Color top, bottom;
    float texture; // strength of the grass/earth mottling
    uint32_t seed;
};
std::vector<float> drawHills(Canvas& cv, const HillLayer& h);

struct Water {
    float horizon;
    Color deep;    // tint when looking down into the water
    float clarity; // how much reflection survives near the viewer (0..1)
    float ripple;  // distortion strength
    Color sparkle; // glints on wave crests
    float sparkleAmount;
    float sparkleX; // column of the light path (e.g. under the sun); negative for none
    float sparkleWidth;
    uint32_t seed;
};
void drawWater(Canvas& cv, const Water& w);

void pineTree(Canvas& cv, float x, float baseY, float height, Color dark, Color light,
              uint32_t seed);
void roundTree(Canvas& cv, float x, float baseY, float height, Color leaves, Color trunk,
               uint32_t seed);
void palmTree(Canvas& cv, float x, float baseY, float height, float lean, Color leaves, Color trunk,
              uint32_t seed);
// A row of pines standing on a ground line, for distant forests.
void treeLine(Canvas& cv, float baseY, float minH, float maxH, float spacing, Color dark,
              Color light, uint32_t seed);

void house(Canvas& cv, float x, float baseY, float w, float h, Color wall, Color roof, Color window,
           uint32_t seed);
void sailboat(Canvas& cv, float x, float waterY, float size, Color hull, Color sail);
void bird(Canvas& cv, float x, float y, float size, Color c);

// Foreground meadow: blades of grass in the box [x0, x1) x [y0, y1), longer towards the viewer.
void meadow(Canvas& cv, Rng& rng, float x0, float x1, float y0, float y1, Color dark, Color light,
            int blades);
void flowers(Canvas& cv, Rng& rng, float y0, float y1, int count, const std::vector<Color>& palette,
             float size);
