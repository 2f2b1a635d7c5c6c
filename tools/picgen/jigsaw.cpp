// Painterly landscapes for the jigsaw boards: lots of depth layers so that every piece carries
// some recognisable detail.

#include "scenery.h"
#include "scenes.h"

#include <cmath>

namespace {

float W(const Canvas& cv) {
    return static_cast<float>(cv.width());
}
float H(const Canvas& cv) {
    return static_cast<float>(cv.height());
}

// Grassy bank rising from a shoreline: y(x) = base - rise where the bank exists.
void shoreBank(Canvas& cv, float x0, float x1, float base, float rise, Color top, Color bottom,
               uint32_t seed) {
    // The bank is highest at x0 and drops ever more steeply to base at x1. With x0 = -10, x1 =
    // 230, base 360 and rise 110, the edge before noise is at 250 on the left, about 282 at x =
    // 110 and 360 on the right.
    cv.shade(x0, base - rise - 4, x1, H(cv), [&](float x, float y, Color& p) {
        float t = (x - x0) / (x1 - x0);
        float edge =
            base - rise * std::sqrt(clamp01(1 - t)) - (fbm1(x * 0.08f, seed, 4) - 0.5f) * 10;
        // Samples above the ragged edge keep what was painted before, so the bank can be laid over
        // finished water.
        if (y < edge) return;
        float n = fbm(x * 0.08f, y * 0.15f, seed + 1, 5);
        float grain = valueNoise(x * 0.9f, y * 1.4f, seed + 2);
        // The blend from top to bottom colour follows the depth below the edge, not y itself, so
        // the light rim follows the slope and is used up 60 units down.
        Color c = mix(top, bottom, clamp01((y - edge) / 60));
        p = c * (0.75f + 0.45f * n + 0.15f * grain);
    });
}

} // namespace

// Paints from far to near: sky, mountains, water, boats, then the bank with its plants. There is
// no depth test, so moving a call changes what hides what. One Rng built from seed supplies the
// random numbers in call order, so an added or moved random call can also change everything drawn
// after it.
void jigsawLake(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float horizon = 222;
    verticalGradient(cv, 0, horizon,
                     Gradient{{0, hex(0x2a5ea8)},
                              {0.55f, hex(0x72aee0)},
                              {0.85f, hex(0xbfdcef)},
                              {1, hex(0xf2e2c4)}});
    drawSun(cv, 388, 58, 13, hex(0xfffbe8), hex(0xffe9b0), 150);
    drawClouds(cv, {-60, 200, 140, 9, 0.55f, hex(0xf4f8ff), hex(0xa8c0dc), 0.4f, rng.seed()});
    drawClouds(cv, {10, 140, 90, 30, 0.5f, hex(0xffffff), hex(0x9fb3cc), 0.95f, rng.seed()});
    drawClouds(cv, {90, 190, 50, 12, 0.42f, hex(0xfff6ea), hex(0xb8c2d6), 0.8f, rng.seed()});
    for (int i = 0; i < 7; ++i)
        bird(cv, 120 + rng.range(-40, 60), 60 + rng.range(-25, 25), rng.range(2.5f, 4.5f),
             hex(0x2b3344));

    drawMountains(cv, {200, 130, 0.009f, 1.3f, hex(0xc3cfe0), hex(0x56688f), hex(0x8ea6c4), 150,
                       hex(0xffffff), hex(0xa9c3df), 0.18f, 0.45f, rng.seed()});
    drawMountains(cv, {214, 85, 0.014f, 1.5f, hex(0x7d9a8a), hex(0x3f5a63), hex(0x4e6e63), 160,
                       hex(0xf0f4f8), hex(0x9bb7c8), 0.15f, 0.5f, rng.seed()});
    treeLine(cv, horizon, 8, 16, 5, hex(0x1f3d2c), hex(0x3f6e45), rng.seed());
    // A strip two units high closes the foot of the tree line just above the water.
    fillRect(cv, 0, horizon - 2, W(cv), horizon, hex(0x2d4a33));

    // Reflections read painted samples back, so the scenery above the horizon has to be finished
    // before the water. The boats follow it, or the water would cover them. The value 388 repeats
    // the sun's x from drawSun, so change the two together.
    drawWater(cv, {horizon, hex(0x1f4f6e), 0.5f, 0.6f, hex(0xfff4d8), 0.35f, 388, 30, rng.seed()});
    sailboat(cv, 300, 262, 9, hex(0x7a3b2a), hex(0xf6f0e2));
    sailboat(cv, 205, 240, 4.5f, hex(0x5a3b3a), hex(0xf0e6d6));

    // Near bank on the left with large pines, and reeds on the right.
    shoreBank(cv, -10, 230, 360, 110, hex(0x6f9a3e), hex(0x3d5a24), rng.seed());
    for (int i = 0; i < 6; ++i) {
        float x = 10 + i * 30 + rng.range(-8, 8);
        // Repeats the curve of shoreBank with the same -10, 240, 360 and 110 but without its
        // noise, then adds 8 so that the trunks start inside the grass. At x = 100 this gives
        // about 287. Change it together with the shoreBank call above.
        float base = 360 - 110 * std::sqrt(clamp01(1 - (x + 10) / 240)) + 8;
        pineTree(cv, x, base, rng.range(70, 120), hex(0x17331f), hex(0x4d8048), rng.seed());
    }
    meadow(cv, rng, -5, W(cv) + 5, 280, 365, hex(0x3b5e22), hex(0xa9cf5a), 1400);
    flowers(cv, rng, 300, 355, 60, {hex(0xf4e04d), hex(0xffffff), hex(0xe85d75), hex(0xb070e0)},
            2.5f);
    // Each reed is rooted at y and leans up to 4 units either way at its tip. About 18 of the 120
    // also get a brown head.
    for (int i = 0; i < 120; ++i) {
        float x = rng.range(330, 480), y = rng.range(300, 362);
        float len = rng.range(10, 30);
        strokeLine(cv, {x, y}, {x + rng.range(-4, 4), y - len}, 1.0f,
                   mix(hex(0x4a6a2a), hex(0xb3b060), rng.uniform()));
        if (rng.chance(0.15f)) fillEllipse(cv, x, y - len, 1.3f, 4, hex(0x6b4226));
    }
}

// The ridge line returned by the third mountain range places the forest, so that range must be
// drawn before the trees. Hills, path and house then cover the foot of the forest, and meadow and
// flowers come last because they are nearest.
void jigsawMountains(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    verticalGradient(cv, 0, 230,
                     Gradient{{0, hex(0x2c64b8)}, {0.6f, hex(0x7fb6ea)}, {1, hex(0xd8ecf7)}});
    drawClouds(cv, {-60, 150, 160, 10, 0.55f, hex(0xffffff), hex(0xa9bfdc), 0.45f, rng.seed()});
    drawClouds(cv, {0, 110, 70, 22, 0.45f, hex(0xffffff), hex(0x97a9c6), 0.9f, rng.seed()});
    drawMountains(cv, {190, 150, 0.008f, 1.2f, hex(0xaebbd4), hex(0x56668f), hex(0x8497bb), 100,
                       hex(0xffffff), hex(0xb9cde6), 0.25f, 0.4f, rng.seed()});
    drawMountains(cv, {215, 140, 0.011f, 1.4f, hex(0xc2b59c), hex(0x4e4e66), hex(0x5b6b5a), 150,
                       hex(0xfdfdff), hex(0xa8bfd6), 0.05f, 0.55f, rng.seed()});
    auto ridge =
        drawMountains(cv, {250, 70, 0.016f, 1.1f, hex(0x5d8a45), hex(0x2c4a34), hex(0x3c6a35), -1,
                           hex(0xffffff), hex(0x9fbfcf), 0.0f, 0.35f, rng.seed()});
    // Forest clinging to the near slopes.
    for (int i = 0; i < 260; ++i) {
        float x = rng.range(0, W(cv));
        // x can reach the canvas width, so the index is held to 479. The ridge therefore has to
        // have at least 480 entries, one for each unit of x.
        float top = ridge[static_cast<size_t>(std::clamp(static_cast<int>(x), 0, 479))];
        float y = top + rng.range(4, 60);
        // Trees that would stand below 262, where the path begins, are dropped, so fewer than 260
        // may appear.
        if (y > 262) continue;
        // Trees further down the slope are nearer and so taller: 4 units below the ridge gives
        // 8.6, 60 units gives 17, each plus up to 6 at random.
        float h = 8 + (y - top) * 0.15f + rng.range(0, 6);
        pineTree(cv, x, y, h, hex(0x173322), hex(0x3f7448), rng.seed());
    }
    drawHills(cv, {275, 22, 0.006f, hex(0x8fbf4a), hex(0x4d7a2a), 0.8f, rng.seed()});
    // A path winding down from the cabin to the viewer.
    cv.shade(0, 240, W(cv), H(cv), [&](float x, float y, Color& p) {
        // t is 0 at y = 262 and 1 at y = 360, and it drives both the bends and the width of the
        // path.
        float t = (y - 262) / 98;
        if (t < 0) return;
        float centre = 300 - 90 * t + 40 * std::sin(t * 4.5f);
        // The square makes the path widen slowly at first and quickly near the viewer: half-width
        // 3 at the top, 10 halfway and 31 at y = 360.
        float half = 3 + 28 * t * t;
        float n = fbm(x * 0.2f, y * 0.2f, seed + 11, 4);
        // Noise shifts the limit from place to place, which frays the border of the path.
        if (std::fabs(x - centre) > half * (0.85f + 0.3f * n)) return;
        p = mix(hex(0xb39a72), hex(0xe0cfa4), n) * (0.9f + 0.2f * valueNoise(x, y * 1.5f, 4));
    });
    // Drawn after the path so that the house covers its upper end.
    house(cv, 315, 268, 46, 26, hex(0x8a5a36), hex(0x6e2f25), hex(0xffd27a), rng.seed());
    // Fence along the meadow.
    for (int i = 0; i < 14; ++i) {
        float x = 20 + i * 16, y = 300 + i * 1.5f;
        strokeLine(cv, {x, y}, {x, y - 14}, 2, hex(0x6b4a2e));
        if (i) {
            // The previous post stands 1.5 higher, so its end of the rail is at y - 11.5 and this
            // end at y - 10. Both are 10 above the foot of their own post, and the lower rail
            // keeps 4 in the same way. The first post has no neighbour to join.
            strokeLine(cv, {x - 16, y - 11.5f}, {x, y - 10}, 1.3f, hex(0x8a6240));
            strokeLine(cv, {x - 16, y - 5.5f}, {x, y - 4}, 1.3f, hex(0x8a6240));
        }
    }
    roundTree(cv, 430, 300, 80, hex(0x4f8a38), hex(0x4a3322), rng.seed());
    roundTree(cv, 60, 282, 55, hex(0x6b9a3a), hex(0x4a3322), rng.seed());
    meadow(cv, rng, -5, W(cv) + 5, 270, 365, hex(0x3f6a22), hex(0xb8dc6a), 1600);
    flowers(cv, rng, 285, 358, 90,
            {hex(0xffffff), hex(0xf7d44a), hex(0xd94b6a), hex(0x8a6ee8), hex(0xff9a3c)}, 2.2f);
}

// The sun's x of 250 is used three times: in drawSun, in the water settings and in the glitter
// loop. All three have to move together or the light on the water leaves the sun.
void jigsawSunset(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float horizon = 232;
    verticalGradient(
        cv, 0, horizon,
        Gradient{
            {0, hex(0x241a56)}, {0.35f, hex(0x7a3378)}, {0.7f, hex(0xe8683c)}, {1, hex(0xffd27a)}});
    drawStars(cv, rng, 40, 60, hex(0xc0c8ff));
    drawSun(cv, 250, 206, 22, hex(0xfff3c4), hex(0xff9a4a), 220);
    drawClouds(cv, {20, 200, 130, 12, 0.55f, hex(0xffb06a), hex(0x6a2c62), 0.85f, rng.seed()});
    drawClouds(cv, {120, 215, 60, 7, 0.45f, hex(0xffd08a), hex(0x8a3a5a), 0.75f, rng.seed()});
    for (int i = 0; i < 9; ++i)
        bird(cv, rng.range(60, 200), rng.range(60, 130), rng.range(2.5f, 5), hex(0x2a1430));
    // Distant islands on the horizon.
    drawMountains(cv, {horizon,
                       26,
                       0.02f,
                       1.6f,
                       hex(0x6a3a6a),
                       hex(0x4a2a58),
                       hex(0x5a305e),
                       -1,
                       {},
                       hex(0xb85a6a),
                       0.35f,
                       0.4f,
                       rng.seed()});
    // Lays a dark ground from just above the horizon to the bottom before the water is drawn over
    // it.
    fillRect(cv, 0, horizon - 0.5f, W(cv), H(cv), hex(0x3a2050));
    drawWater(cv, {horizon, hex(0x2a1f4e), 0.55f, 1.4f, hex(0xffd890), 0.6f, 250, 22, rng.seed()});
    // Glitter column under the sun.
    for (int i = 0; i < 260; ++i) {
        float t = rng.uniform();
        // Squaring t crowds the streaks towards the horizon: t = 0.5 gives y = 264, so about half
        // of them fall in the first 30 of the 120 units.
        float y = horizon + 2 + t * t * 120;
        float spread = 10 + (y - horizon) * 0.5f;
        // The sum of two random numbers less 1 favours the middle, so the column is dense at its
        // centre and thins towards its sides. At y = 264 it reaches 26 units either way.
        float x = 250 + (rng.uniform() + rng.uniform() - 1) * spread;
        // This is half the streak, since the line runs from x - len to x + len. Streaks grow
        // longer and thicker towards the viewer.
        float len = 2 + (y - horizon) * 0.08f * rng.range(0.5f, 1.5f);
        strokeLine(cv, {x - len, y}, {x + len, y}, 0.6f + (y - horizon) * 0.01f,
                   mix(hex(0xffe0a0), hex(0xfff8e0), rng.uniform()), 0.8f);
    }
    sailboat(cv, 150, 266, 8, hex(0x241428), hex(0x3a1e38));
    // Dark headland with palms on the right.
    cv.shade(300, 200, W(cv), H(cv), [&](float x, float y, Color& p) {
        // Before noise the edge climbs from 360 at x = 300 through 285 at x = 385 to 210 at x =
        // 470, and stays level from there.
        float edge = 360 - 150 * smoothstep(300, 470, x) - (fbm1(x * 0.05f, seed, 4) - 0.5f) * 20;
        if (y < edge) return;
        float n = fbm(x * 0.1f, y * 0.1f, seed + 1, 4);
        // The pattern changes much faster down than across, which gives nearly level layers.
        // Adding n to the second coordinate bends them.
        float strata = ridged(x * 0.02f, y * 0.09f + n, seed + 2, 3);
        // The lighter rock fades with depth: 80 units below the edge only half of n still counts.
        Color rock = mix(hex(0x1a0e22), hex(0x4a2648), n * (1 - (y - edge) / 160));
        // Ledges catch the last of the sun on their upper lips.
        rock = mix(rock, hex(0xc0603a), smoothstep(0.75f, 0.95f, strata) * 0.55f);
        p = rock;
    });
    // The palms follow the headland, which would otherwise paint over their trunks.
    palmTree(cv, 440, 236, 120, -0.25f, hex(0x24122a), hex(0x2a1628), rng.seed());
    palmTree(cv, 395, 268, 95, -0.35f, hex(0x2a1630), hex(0x2a1628), rng.seed());
    palmTree(cv, 470, 220, 80, 0.1f, hex(0x221028), hex(0x2a1628), rng.seed());
    meadow(cv, rng, 330, W(cv) + 5, 290, 365, hex(0x140a1a), hex(0x3a2040), 300);
    // Rim light on the headland from the low sun.
    glow(cv, 330, 330, 90, hex(0xff8a4a), 0.12f);
}

// Depth comes from fog. Five ranks are painted from back to front, each with less fog in its
// colours, and a thin veil is laid over the whole picture after each rank except the nearest. The
// forest floor, path, trunks and light shafts follow, and the small plants go on last so that the
// shafts do not brighten them.
void jigsawForest(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    Color fog = hex(0xcfe3d4);
    verticalGradient(cv, 0, H(cv),
                     Gradient{{0, hex(0x9cc8c0)}, {0.5f, hex(0xe4eed8)}, {1, hex(0xf4efd0)}});
    glow(cv, 380, 30, 260, hex(0xfff0c0), 0.5f);
    // Ranks of trees, each nearer one darker and less veiled by mist.
    const int layers = 5;
    for (int l = 0; l < layers; ++l) {
        float t = static_cast<float>(l) / (layers - 1);
        // The ranks stand at 170, 202, 234, 266 and 298, so each nearer one starts lower and
        // covers the feet of the one behind.
        float base = 170 + l * 32;
        // The share of fog falls from 85 per cent in the farthest rank through 45 in the middle
        // one to 5 in the nearest.
        Color dark = mix(mix(hex(0x10301e), fog, 0.85f - 0.8f * t), hex(0x10301e), 0);
        Color light = mix(mix(hex(0x4f8a4c), fog, 0.8f - 0.75f * t), hex(0x4f8a4c), 0);
        drawHills(cv, {base, 14, 0.01f, mix(hex(0x3d6a35), fog, 0.85f - 0.8f * t),
                       mix(hex(0x2a4a26), fog, 0.8f - 0.8f * t), 0.5f, rng.seed()});
        treeLine(cv, base + 2, 40 + 30 * t, 90 + 70 * t, 7 + 10 * t, dark, light, rng.seed());
        // Autumn broadleaves among the conifers bring warm colour into the green.
        const Color autumn[] = {hex(0xe07a2a), hex(0xd8b030), hex(0xc04a2a), hex(0x9ab83a)};
        // The ranks get 3, 5, 7, 9 and 11 of these trees, 35 in all.
        for (int i = 0; i < 3 + l * 2; ++i) {
            float h = 30 + 40 * t + rng.range(0, 20);
            roundTree(cv, rng.range(0, W(cv)), base + 6, h,
                      mix(autumn[rng.below(4)], fog, 0.75f - 0.7f * t), hex(0x3a2a1a), rng.seed());
        }
        // The alphas are 0.06, 0.045, 0.03, 0.015 and 0. They add up on what is already there, so
        // the farthest rank ends about 14 per cent fog on top of its own mixed colour. Moved out
        // of the loop, the veil would treat all ranks alike.
        fillRect(cv, 0, 0, W(cv), H(cv), fog, 0.06f * (1 - t));
    }
    // Forest floor and a sunlit path.
    drawHills(cv, {318, 8, 0.01f, hex(0x6a7a34), hex(0x3a3a1c), 1.0f, rng.seed()});
    cv.shade(0, 300, W(cv), H(cv), [&](float x, float y, Color& p) {
        // t is 0 at y = 312 and 1 at y = 360. Over that stretch the half-width grows from 4 to 74
        // and the centre ends at 280.
        float t = (y - 312) / 48;
        if (t < 0) return;
        float centre = 240 + 60 * t * t - 20 * t;
        float half = 4 + 70 * t;
        float n = fbm(x * 0.15f, y * 0.3f, seed + 21, 4);
        if (std::fabs(x - centre) > half * (0.8f + 0.4f * n)) return;
        p = mix(hex(0x9a7a4a), hex(0xd8c08a), n) * (0.85f + 0.25f * valueNoise(x, y * 2, 5));
    });
    // Big trunks framing the view.
    for (int i = 0; i < 4; ++i) {
        // The trunks stand at 20, 75, 390 and 460, which leaves the middle of the picture open.
        float x = i < 2 ? 20 + i * 55.f : 390 + (i - 2) * 70.f;
        float w = 12 + rng.range(0, 8);
        cv.shade(x - w, 0, x + w, 345, [&](float px, float py, Color& p) {
            // The noise changes ten times faster across than down, which draws it out into upright
            // bark grain. Adding i to the seed gives each trunk its own pattern.
            float bark = fbm(px * 0.4f, py * 0.04f, seed + 31 + static_cast<uint32_t>(i), 4);
            float side = (px - x) / w;
            float flare = 1 + 0.5f * smoothstep(300, 345, py);
            if (std::fabs(side) > flare) return;
            // side runs from about -1 to 1, so with bark at 0.5 the weight falls from 1 at the
            // left edge to 0.2 at the right, which makes the trunk look round.
            p = mix(hex(0x2a1e14), hex(0x7a5e3e), clamp01(0.7f - 0.5f * side + (bark - 0.5f)));
        });
    }
    // Shafts of light through the canopy.
    cv.shadeAll([&](float x, float y, Color& p) {
        // The angle is measured from a point above the picture at (420, -60).
        float a = std::atan2(y + 60, x - 420);
        // The noise depends on the angle alone, so its value is the same all along a line from
        // that point, and this is what makes straight shafts.
        float ray = fbm1(a * 40, seed + 41, 3);
        // The light drops to about 37 per cent at 420 units from the source.
        float fall = std::exp(-std::hypot(x - 420, y + 60) / 420);
        p = p + hex(0xfff2c8) * (smoothstep(0.6f, 0.8f, ray) * fall * 0.3f);
    });
    meadow(cv, rng, -5, W(cv) + 5, 318, 365, hex(0x2e4a18), hex(0x9ab84a), 700);
    flowers(cv, rng, 322, 358, 40, {hex(0xf4e6a0), hex(0xb890e8), hex(0xffffff)}, 1.8f);
    // Ferns and toadstools along the path.
    for (int i = 0; i < 12; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(322, 356);
        for (int f = 0; f < 6; ++f) {
            // With y pointing down, -1.6 is almost straight up. The six fronds fan out from about
            // -2.48 to -0.73 radians.
            float a = -1.6f + (f - 2.5f) * 0.35f;
            Vec2 tip{x + std::cos(a) * 26, y + std::sin(a) * 18};
            strokeLine(cv, {x, y}, tip, 1.4f, hex(0x3f7a2a));
            for (int k = 1; k < 8; ++k) {
                Vec2 q = Vec2{x, y} + (tip - Vec2{x, y}) * (k / 8.0f);
                // The leaflets shrink towards the tip, from 5.3 at k = 1 to 1.3 at k = 7. k starts
                // at 1, so none grows from the root itself.
                float l = 6 * (1 - k / 9.0f);
                strokeLine(cv, q, q + Vec2{-l * 0.6f, -l * 0.3f}, 1, hex(0x5a9a38));
                strokeLine(cv, q, q + Vec2{l * 0.6f, -l * 0.3f}, 1, hex(0x6aaa40));
            }
        }
    }
    for (int i = 0; i < 9; ++i) {
        float x = rng.range(80, 400), y = rng.range(325, 356), s = rng.range(3, 7);
        fillRect(cv, x - s * 0.3f, y - s * 1.2f, x + s * 0.3f, y, hex(0xf0e6d0));
        // The box ends at the cap's widest line, so only the upper half of the ellipse is drawn.
        // For s = 5 the cap covers y - 10 to y - 5.5 and the stem reaches y - 6, so the two
        // overlap and no gap shows.
        cv.shade(x - s, y - s * 2, x + s, y - s * 1.1f, [&](float px, float py, Color& p) {
            float dx = (px - x) / s, dy = (py - (y - s * 1.1f)) / (s * 0.9f);
            if (dx * dx + dy * dy > 1) return;
            float dots = valueNoise(px * 1.2f, py * 1.2f, static_cast<uint32_t>(i));
            // dy is 0 at the rim and -1 at the top, so the red grows lighter upwards, by up to 0.6
            // of the way to the second colour.
            p = dots > 0.7f ? hex(0xfff8f0) : mix(hex(0xb81e1e), hex(0xe84a3a), -dy * 0.6f);
        });
    }
}

namespace {

// Builds one house upwards from base: wall, gable, windows, then door. The wall has to come first
// because it overwrites its whole rectangle.
void townHouse(Canvas& cv, float x, float base, float w, float h, Color wall, Color roof,
               uint32_t seed) {
    Rng rng(seed);
    float top = base - h;
    cv.shade(x, top, x + w, base, [&](float px, float py, Color& p) {
        float n = fbm(px * 0.3f, py * 0.3f, seed, 3);
        p = wall * (0.85f + 0.25f * n - 0.12f * (px - x) / w);
    });
    float gable = w * rng.range(0.4f, 0.7f);
    fillPolygon(cv, {{x - 1, top}, {x + w * 0.5f, top - gable}, {x + w + 1, top}}, roof);
    // Repaints the right half of the roof at three quarters of its brightness, so that the gable
    // seems to have a lit and a shaded side.
    fillPolygon(cv, {{x + w * 0.5f, top - gable}, {x + w + 1, top}, {x + w * 0.5f, top}},
                roof * 0.75f);
    int cols = std::max(1, static_cast<int>(w / 9));
    // The 12 units held back leave room for the door. A house 64 high gets 4 rows, and its lowest
    // window frame ends 12.2 above the base, clear of the door's 10. At least one row is drawn
    // even in a very low house.
    int rows = std::max(1, static_cast<int>((h - 12) / 13));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Subtracting 2.2, half the 4.4 of the pane, centres the window in its column.
            float wx = x + w * (c + 0.5f) / cols - 2.2f;
            float wy = top + 5 + r * 13;
            bool lit = rng.chance(0.55f);
            // The frame is 0.8 larger than the pane on all sides and is painted first, so that
            // only a rim of it stays visible.
            fillRect(cv, wx - 0.8f, wy - 0.8f, wx + 5.2f, wy + 7.8f, wall * 1.25f);
            fillRect(cv, wx, wy, wx + 4.4f, wy + 7, lit ? hex(0xffcf6a) : hex(0x2a3448));
            if (lit) glow(cv, wx + 2.2f, wy + 3.5f, 10, hex(0xffb040), 0.12f);
        }
    }
    fillRect(cv, x + w * 0.5f - 3, base - 10, x + w * 0.5f + 3, base, wall * 0.4f);
}

} // namespace

// The quay line at 236 is the common base of houses, lighthouse and lamps, and the wall below it
// fills the space down to the water at 250. The backdrop is painted first, then the house row,
// quay, lighthouse and its beam. Water, boats and lamps follow.
void jigsawHarbour(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float quay = 236, waterTop = 250;
    verticalGradient(
        cv, 0, quay,
        Gradient{
            {0, hex(0x1f3a78)}, {0.45f, hex(0x5a6aa8)}, {0.8f, hex(0xe69a8a)}, {1, hex(0xffc888)}});
    drawClouds(cv, {-40, 120, 150, 8, 0.5f, hex(0xb0b8e8), hex(0x3a4a88), 0.4f, rng.seed()});
    drawClouds(cv, {10, 170, 110, 14, 0.5f, hex(0xffc0a0), hex(0x4a4a88), 0.8f, rng.seed()});
    drawMoon(cv, 80, 50, 11, hex(0xfff4dc), rng.seed());
    drawHills(cv, {205, 50, 0.008f, hex(0x3f5a4a), hex(0x2a3f36), 0.6f, rng.seed()});
    treeLine(cv, 200, 8, 14, 9, hex(0x1f3328), hex(0x3a5a44), rng.seed());
    // Church tower above the roofs.
    fillRect(cv, 228, 120, 246, 236, hex(0xcdbba0));
    fillPolygon(cv, {{226, 120}, {237, 84}, {248, 120}}, hex(0x3a5a6a));
    fillCircle(cv, 237, 134, 4, hex(0xf6e8c0));
    const Color walls[] = {hex(0xc8463a), hex(0xe8b64a), hex(0x4a7ab8), hex(0xf0e8d8),
                           hex(0x7aa85a), hex(0xd87a4a), hex(0x9a5a8a), hex(0x5ab0b0)};
    const Color roofs[] = {hex(0x5a2a22), hex(0x3a3a4a), hex(0x7a3a2a), hex(0x2a3a4a)};
    // The step comes from the random width plus a gap of 0 to 3, so the number of houses varies
    // with the seed. The last one may start just short of 400 and reach past it.
    for (float x = -10; x < 400;) {
        float w = rng.range(22, 36), h = rng.range(40, 75);
        // The limits 8 and 4 are the lengths of walls and roofs and have to follow if a colour is
        // added or removed.
        townHouse(cv, x, quay, w, h, walls[rng.below(8)], roofs[rng.below(4)], rng.seed());
        x += w + rng.range(0, 3);
    }
    // Stone quay wall.
    cv.shade(0, quay, W(cv), waterTop, [&](float x, float y, Color& p) {
        float row = std::floor((y - quay) / 4.5f);
        // Stones are 9 wide, and every row is shifted by half a stone so that the upright joints
        // do not line up.
        float bx = x / 9 + row * 0.5f;
        // The smaller of the two fractions is low near either kind of joint. The limit of 0.1
        // below makes upright joints 0.9 wide and level ones 0.45 high.
        float mortar = std::min(fract(bx), fract((y - quay) / 4.5f));
        // Hashing the whole-number column and row gives every sample of a stone the same tone.
        float tone = hashFloat(static_cast<int>(std::floor(bx)), static_cast<int>(row), seed);
        Color stone = mix(hex(0x6a6258), hex(0x9a8e7a), tone);
        p = mortar < 0.1f ? hex(0x3a342e) : stone;
    });
    // Lighthouse on the mole.
    fillPolygon(cv, {{400, 250}, {480, 250}, {480, 236}, {410, 238}}, hex(0x5a5450));
    for (int i = 0; i < 6; ++i) {
        float y0 = 236 - i * 20, y1 = y0 - 20;
        // The top width of a band is the bottom width of the next, so the tower tapers without
        // steps from a half-width of 13 to 5.8. Six bands of 20 end at 116, where the lantern
        // begins.
        float w0 = 13 - i * 1.2f, w1 = 13 - (i + 1) * 1.2f;
        fillPolygon(cv, {{440 - w0, y0}, {440 + w0, y0}, {440 + w1, y1}, {440 - w1, y1}},
                    i % 2 ? hex(0xf4f0e8) : hex(0xc83a32));
    }
    fillRect(cv, 433, 104, 447, 116, hex(0xfff0b0));
    fillPolygon(cv, {{431, 104}, {440, 94}, {449, 104}}, hex(0x2a2a2a));
    glow(cv, 440, 110, 70, hex(0xfff0b0), 0.6f);
    cv.shade(0, 60, 440, 160, [&](float x, float y, Color& p) {
        // The beam's axis rises to the left by 0.12 per unit and its half-width grows at the same
        // rate, so the lower border stays level at 112 while the upper one climbs.
        float dy = std::fabs(y - 110 + (440 - x) * 0.12f);
        float spread = (440 - x) * 0.12f + 2;
        // The light is strongest at the lamp, 0.25 on the axis, and fades both towards the beam's
        // borders and towards the left side of the picture.
        if (dy < spread) p = p + hex(0xfff0b0) * (0.25f * (1 - dy / spread) * (x / 440));
    });
    drawWater(cv, {waterTop, hex(0x1a2a4a), 0.6f, 0.9f, hex(0xffd8a0), 0.3f, -1, 0, rng.seed()});
    // Moored boats.
    const Color hulls[] = {hex(0xe8e0d0), hex(0x2a4a8a), hex(0xa83a2a), hex(0x2a6a4a)};
    for (int i = 0; i < 6; ++i) {
        float x = 30 + i * 70 + rng.range(-15, 15), y = rng.range(268, 340);
        // Boats lower in the picture are nearer and so larger: 8.2 at y = 268 and 16.8 at y = 340.
        float s = 6 + (y - 250) * 0.12f;
        sailboat(cv, x, y, s, hulls[rng.below(4)], hex(0xf4ecdc));
    }
    // Lamps along the quay.
    for (int i = 0; i < 7; ++i) {
        // The seven lamps run from x = 20 to 392 and so end before the lighthouse, whose foot
        // starts at 427.
        float x = 20 + i * 62;
        strokeLine(cv, {x, quay + 2}, {x, quay - 14}, 1.3f, hex(0x2a2a2a));
        fillCircle(cv, x, quay - 15, 2, hex(0xfff0c0));
        glow(cv, x, quay - 15, 18, hex(0xffc060), 0.5f);
    }
}

void jigsawAurora(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float horizon = 238;
    verticalGradient(cv, 0, horizon,
                     Gradient{{0, hex(0x040818)}, {0.6f, hex(0x0c2040)}, {1, hex(0x1c4a5c)}});
    // The stars come before the aurora, which only adds light and so lets them shine through.
    drawStars(cv, rng, 420, horizon, hex(0xa8c8ff));
    // Curtains of light: a sharp lower hem with rays streaming upwards.
    cv.shade(0, 0, W(cv), horizon, [&](float x, float y, Color& p) {
        Color sum{};
        for (int k = 0; k < 3; ++k) {
            // The seeds of the curtains are 17 apart, so the offsets 1 and 2 used below do not run
            // into the next curtain's seeds.
            uint32_t ks = seed + 100 + static_cast<uint32_t>(k) * 17;
            float hem = 110 + k * 35 + (fbm1(x * 0.006f + k * 3.1f, ks, 4) - 0.5f) * 110 +
                        std::sin(x * 0.02f + k) * 12;
            float d = y - hem;
            float height = 70 + 30 * k;
            // Below the hem the light falls to 37 per cent within 5 units, above it only after 70,
            // 100 or 130 units depending on the curtain. This difference makes the lower border
            // look sharp.
            float shape = d > 0 ? std::exp(-d / 5) : std::exp(d / height);
            // The noise hardly changes with y, so it forms tall, nearly upright rays.
            float rays = fbm(x * 0.09f + y * 0.01f, y * 0.004f, ks + 1, 3);
            // The floor of 0.25 keeps a faint glow between the rays.
            rays = 0.25f + 0.9f * smoothstep(0.35f, 0.8f, rays);
            // Cuts each curtain into stretches: where this noise is below 0.3 the curtain is
            // absent.
            float along = smoothstep(0.3f, 0.6f, fbm1(x * 0.01f, ks + 2, 3));
            // The colour goes from green at the hem to violet one height above it. Below the hem
            // the weight is held at 0, so it stays green.
            Color c = mix(hex(0x34f08a), hex(0xb050ff), smoothstep(0, 1, -d / height));
            if (k == 1) c = mix(hex(0x30e0c0), hex(0xff5ab0), smoothstep(0, 1, -d / height));
            // The curtains are weighted 0.7, 0.58 and 0.46, so the later, lower ones are fainter.
            sum = sum + c * (shape * rays * along * (0.7f - 0.12f * k));
        }
        p = p + sum;
    });
    drawMoon(cv, 400, 46, 9, hex(0xf0f4ff), rng.seed());
    // The mountains follow the aurora because its light is added down to the horizon and would
    // otherwise shine over them.
    drawMountains(cv, {horizon, 95, 0.012f, 1.3f, hex(0x7a8ab8), hex(0x1c2440), hex(0x1a2236), 200,
                       hex(0xc8d8f4), hex(0x1c3450), 0.1f, 0.3f, rng.seed()});
    treeLine(cv, horizon, 8, 18, 6, hex(0x050a12), hex(0x16283a), rng.seed());
    fillRect(cv, 0, horizon - 2, W(cv), horizon, hex(0x0a1420));
    drawWater(cv, {horizon, hex(0x0c1a2c), 0.75f, 0.25f, hex(0x9ad8ff), 0.15f, -1, 0, rng.seed()});
    // Snowy shore with a cabin and pines.
    cv.shade(0, 280, W(cv), H(cv), [&](float x, float y, Color& p) {
        // The shoreline before noise is at 300 on the left and about 313.5 at x = 240, where the
        // smoothstep lets half of the wave through.
        float edge = 300 + 40 * smoothstep(0, 480, x) * std::sin(x * 0.01f) +
                     (fbm1(x * 0.04f, seed + 5, 4) - 0.5f) * 14;
        if (y < edge) return;
        float n = fbm(x * 0.06f, y * 0.12f, seed + 6, 5);
        p = mix(hex(0x6a7aa8), hex(0xd8e4f8), clamp01(n * 1.2f - 0.1f));
    });
    house(cv, 330, 318, 42, 24, hex(0x5a3a2a), hex(0xe8eef8), hex(0xffc060), rng.seed());
    for (int i = 0; i < 9; ++i) {
        // Five pines stand on the left up to about x = 164 and four on the right from 390, which
        // leaves a gap for the cabin at 330.
        float x = i < 5 ? 20 + i * 34 + rng.range(-8, 8) : 390 + (i - 5) * 26.f;
        float base = 318 + rng.range(0, 30);
        pineTree(cv, x, base, rng.range(60, 110), hex(0x08121a), hex(0x24403a), rng.seed());
        // Snow caught on the branches.
        for (int s = 0; s < 14; ++s)
            fillEllipse(cv, x + rng.range(-10, 10), base - rng.range(10, 80), rng.range(1.5f, 3), 1,
                        hex(0xd8e4f8), 0.8f);
    }
}
