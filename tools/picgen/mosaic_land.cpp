// Bright open landscapes for the mosaic boards: strong local colour everywhere, since a mosaic
// board is read patch by patch.

#include "scenery.h"
#include "scenes.h"

#include <cmath>
#include <numbers>

namespace {

// Paints a meadow, a desert and a group of islands, working broadly from the sky towards the
// viewer. The scene functions at the end call the helpers above them, which each add one object or
// one band of land. Later shapes paint over earlier ones, so call order decides what stands in
// front. A scene draws positions, sizes and sub-seeds from one Rng in sequence, so adding or
// removing a draw changes what follows. Literal positions assume a canvas 480 wide and 360 high,
// with y growing downwards.
constexpr float kPi = std::numbers::pi_v<float>;

float W(const Canvas& cv) {
    return static_cast<float>(cv.width());
}
float H(const Canvas& cv) {
    return static_cast<float>(cv.height());
}

// A hill covered in a patchwork of fields, each with its own crop and furrow direction.
void patchworkHill(Canvas& cv, float base, float height, float freq, float cellSize, float haze,
                   Color hazeColor, uint32_t seed) {
    const Color crops[] = {hex(0x7cb342), hex(0xc0ca33), hex(0xf2c94c), hex(0x9575cd),
                           hex(0x558b2f), hex(0xe57373), hex(0xaed581), hex(0xd4a056)};
    // The box runs to the bottom of the canvas, so a hill covers whatever was painted below its
    // ridge. Farther hills therefore have to be drawn first.
    cv.shade(0, base - height, W(cv), H(cv), [&](float x, float y, Color& p) {
        float ridge = base - height * fbm1(x * freq, seed, 4, 0.45f);
        if (y < ridge) return;
        // Squash the cells vertically to suggest they lie on the slope.
        VoronoiHit h = voronoi(x / cellSize, (y - ridge) / (cellSize * 0.45f) + ridge * 0.01f,
                               seed + 1, 0.85f);
        // The cell id fixes the crop, so a whole field shares one colour. The furrow angle below
        // uses higher bits of the same id, which lets crop and direction vary separately.
        Color c = crops[h.id % 8];
        float angle = (h.id >> 8) % 4 * 0.8f;
        // A sine across the rotated axis gives the furrows. At angle 0 they are upright and 2 * pi
        // / 1.3, about 4.8 units, apart; the factor 2.2 on y packs them closer down the slope, as
        // foreshortening would.
        float rows = std::sin((x * std::cos(angle) + y * 2.2f * std::sin(angle)) * 1.3f);
        c = c * (0.88f + 0.12f * rows);
        c = c * (0.85f + 0.3f * fbm(x * 0.05f, y * 0.08f, seed + 2, 3));
        // Scaling by cellSize turns the cell-relative edge distance back into picture units, so
        // hedges keep about the same width whether the fields are 26 or 36 units across.
        float hedge = h.edge * cellSize;
        if (hedge < 1.3f) c = hex(0x2e5a1c) * (0.8f + 0.4f * valueNoise(x * 0.7f, y, seed + 3));
        c = mix(c, hex(0xe0f0a0), smoothstep(2, 0, y - ridge) * 0.4f);
        // Haze goes on last so that hedges, furrows and the bright ridge line fade together. 0
        // would leave the hill unchanged; the far meadow hill uses 0.3 and the nearer one 0.1.
        p = mix(c, hazeColor, haze);
    });
}

void windmill(Canvas& cv, float x, float base, float h, float angle) {
    fillPolygon(cv,
                {{x - h * 0.14f, base},
                 {x + h * 0.14f, base},
                 {x + h * 0.08f, base - h},
                 {x - h * 0.08f, base - h}},
                hex(0xf0e8dc));
    // Shades the right part of the tower with a darker triangle, matching light from the left.
    fillPolygon(cv, {{x, base - h}, {x + h * 0.14f, base}, {x + h * 0.08f, base - h}},
                hex(0xc8bca8));
    fillPolygon(cv, {{x - h * 0.11f, base - h}, {x, base - h * 1.15f}, {x + h * 0.11f, base - h}},
                hex(0xb04a3a));
    fillRect(cv, x - h * 0.04f, base - h * 0.2f, x + h * 0.04f, base, hex(0x6a4a3a));
    Vec2 hub{x, base - h * 0.98f};
    for (int k = 0; k < 4; ++k) {
        float a = angle + k * kPi / 2;
        // n is dir turned by a quarter turn. The cloth is offset along n only, so it hangs on one
        // side of its arm and the four sails look as if they turn the same way.
        Vec2 dir{std::cos(a), std::sin(a)}, n{-dir.y, dir.x};
        Vec2 tip = hub + dir * (h * 0.75f);
        strokeLine(cv, hub, tip, 1.6f, hex(0x5a4030));
        fillPolygon(cv,
                    {hub + dir * (h * 0.15f), tip, tip + n * (h * 0.14f),
                     hub + dir * (h * 0.15f) + n * (h * 0.12f)},
                    hex(0xf4ecd8), 0.9f);
    }
    // The hub cap comes last to hide where the four arms meet.
    fillCircle(cv, hub.x, hub.y, 2.2f, hex(0x3a2a20));
}

// The upper wings are centred 0.55s from the middle with a radius of 0.55s, so they just meet at
// x. The body line is drawn last to cover that seam.
void butterfly(Canvas& cv, float x, float y, float s, Color c) {
    fillEllipse(cv, x - s * 0.55f, y - s * 0.3f, s * 0.55f, s * 0.45f, c);
    fillEllipse(cv, x + s * 0.55f, y - s * 0.3f, s * 0.55f, s * 0.45f, c);
    fillEllipse(cv, x - s * 0.4f, y + s * 0.35f, s * 0.35f, s * 0.3f, c * 0.8f);
    fillEllipse(cv, x + s * 0.4f, y + s * 0.35f, s * 0.35f, s * 0.3f, c * 0.8f);
    fillCircle(cv, x - s * 0.55f, y - s * 0.35f, s * 0.15f, Color{1, 1, 1});
    fillCircle(cv, x + s * 0.55f, y - s * 0.35f, s * 0.15f, Color{1, 1, 1});
    strokeLine(cv, {x, y - s * 0.6f}, {x, y + s * 0.6f}, s * 0.2f, hex(0x201810));
}

// The cactus has its own generator, so a skipped arm changes the draws for this plant alone and
// leaves the scene's sequence untouched.
void saguaro(Canvas& cv, float x, float base, float h, uint32_t seed) {
    Rng rng(seed);
    float w = h * 0.09f;
    // Draws a thick line with round ends. width is the radius, not the full thickness, which is
    // why the box grows by width on each side. The ends a and b must differ, because the
    // projection divides by the squared length.
    auto limb = [&](Vec2 a, Vec2 b, float width) {
        cv.shade(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width,
                 std::max(a.y, b.y) + width, [&](float px, float py, Color& p) {
                     Vec2 d = b - a;
                     // t is the nearest point along the segment, clamped to 0..1. Past an end the
                     // distance is measured to the end point itself, which rounds the limb off.
                     float t =
                         clamp01(((px - a.x) * d.x + (py - a.y) * d.y) / (d.x * d.x + d.y * d.y));
                     float dx = a.x + d.x * t - px, dy = a.y + d.y * t - py;
                     float dist = std::hypot(dx, dy);
                     if (dist > width) return;
                     // Ribs run along the limb; light comes from the left.
                     float across =
                         (d.y * (px - a.x) - d.x * (py - a.y)) / std::hypot(d.x, d.y) / width;
                     // across runs from -1 to 1 over the limb, so the cosine covers 18 radians and
                     // gives roughly three ribs.
                     float rib = 0.5f + 0.5f * std::cos(across * 9);
                     // For an upright limb d.y is negative and across is +1 at the left edge,
                     // giving lit = 1.0 there and 0.2 at the right edge.
                     float lit = clamp01(0.6f + 0.4f * across * (d.y < 0 ? 1.f : -1.f));
                     p = mix(hex(0x2a5a2a), hex(0x7ab04a), lit * (0.75f + 0.25f * rib));
                 });
    };
    limb({x, base}, {x, base - h}, w);
    fillCircle(cv, x, base - h, w, hex(0x5a9a3a));
    for (int side = -1; side <= 1; side += 2) {
        // Each side grows an arm with a chance of 0.8, so a plant may have two arms, one or none.
        if (!rng.chance(0.8f)) continue;
        float y0 = base - h * rng.range(0.3f, 0.55f);
        float reach = h * rng.range(0.2f, 0.3f) * side;
        // The arm leaves the trunk at no more than 0.55h and rises by at most 0.35h, so its top
        // stays at or below 0.9h, under the top of the trunk.
        float top = y0 - h * rng.range(0.2f, 0.35f);
        limb({x, y0}, {x + reach, y0}, w * 0.75f);
        limb({x + reach, y0}, {x + reach, top}, w * 0.75f);
        fillCircle(cv, x + reach, top, w * 0.75f, hex(0x5a9a3a));
    }
}

// Sand dunes with knife-edge crests: lit on the windward side, shaded behind.
void dunes(Canvas& cv, float base, float height, float freq, Color lit, Color shade,
           uint32_t seed) {
    // Crest heights are worked out once per sample column instead of once per sample. A 480-wide
    // canvas with 3 samples per unit needs 1440 entries.
    int s = cv.samples();
    int cols = cv.width() * s;
    std::vector<float> crest(static_cast<size_t>(cols));
    for (int i = 0; i < cols; ++i) {
        float x = (i + 0.5f) / s;
        // Smooth noise at a lower frequency gives the broad swell, and ridged noise adds the sharp
        // crests on top.
        crest[static_cast<size_t>(i)] =
            base - height * (0.35f * fbm1(x * freq * 0.4f, seed + 1, 3) +
                             0.75f * std::pow(ridged1(x * freq, seed, 2), 0.8f));
    }
    // Clamping the index is required: the slope windows and the upwind shift below reach past both
    // ends of the table, and there the outermost crest height is reused.
    auto at = [&](int i) { return crest[static_cast<size_t>(std::clamp(i, 0, cols - 1))]; };
    cv.shade(0, base - height, W(cv), H(cv), [&](float x, float y, Color& p) {
        // x is in picture units and the table in samples, so multiplying by s finds the column
        // this sample lies in.
        int i = static_cast<int>(x * s);
        float r = at(i);
        if (y < r) return;
        float below = y - r;
        // Slope of the crest over a short and a long window; its influence fades downhill
        // where the faces merge into the trough.
        // Sampling further upwind with depth slants the shadow edges like real slip faces.
        int j = i - static_cast<int>(below * 0.8f * s);
        // The windows span 6 and 24 units, hence the divisors, and the result is units of drop per
        // unit of x. As y grows downwards, a positive slope means the crest falls to the right.
        float slope = 0.5f * (at(j + 3 * s) - at(j - 3 * s)) / 6.0f +
                      0.5f * (at(j + 12 * s) - at(j - 12 * s)) / 24.0f;
        // At the crest a slope of -0.1 gives 0.55 + 0.4 = 0.95, fully lit after the smoothstep
        // below, while +0.1 gives 0.15, full shade. The exponential cuts the effect to about 37%
        // at 30 units down.
        float light = 0.55f - std::clamp(slope * 4.0f, -0.45f, 0.45f) * std::exp(-below / 30);
        // The noise term shifts the phase by up to several turns, which bends the straight ripples
        // into wavering ones.
        float ripple = std::sin((y * 1.4f + x * 0.3f + fbm(x * 0.03f, y * 0.05f, seed, 3) * 25));
        Color c = mix(shade, lit, smoothstep(0.3f, 0.7f, light));
        c = c * (0.93f + 0.07f * ripple) * (0.92f + 0.16f * fbm(x * 0.2f, y * 0.2f, seed + 2, 2));
        // A bright rim that fades out 1.5 units below the crest keeps the edge sharp against the
        // band behind it.
        c = mix(c, lit * 1.12f, smoothstep(1.5f, 0, below) * 0.7f);
        p = c;
    });
}

} // namespace

// The hills go down far to near, with trees and the windmill placed between them, so the nearer
// ground can overlap their feet.
void mosaicMeadow(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    verticalGradient(cv, 0, 170,
                     Gradient{{0, hex(0x3a8ee8)}, {0.7f, hex(0x8cc8f4)}, {1, hex(0xd8f0f8)}});
    drawClouds(cv, {-60, 170, 150, 9, 0.55f, hex(0xf8fbff), hex(0xb0c8e0), 0.4f, rng.seed()});
    drawClouds(cv, {-40, 140, 70, 28, 0.52f, hex(0xffffff), hex(0x9ab0d0), 0.95f, rng.seed()});
    drawSun(cv, 70, 45, 14, hex(0xfffbe0), hex(0xfff0b0), 110);
    patchworkHill(cv, 175, 40, 0.006f, 26, 0.3f, hex(0xb8d8e8), rng.seed());
    treeLine(cv, 168, 6, 12, 12, hex(0x2a5a2a), hex(0x4a8a3a), rng.seed());
    patchworkHill(cv, 215, 45, 0.008f, 36, 0.1f, hex(0xb8d8e8), rng.seed());
    windmill(cv, 360, 190, 52, 0.4f);
    // These trees are painted before the near hill and the grass, which may cover the lower parts.
    for (int i = 0; i < 10; ++i)
        roundTree(cv, rng.range(0, W(cv)), rng.range(205, 232), rng.range(18, 30), hex(0x4a8a32),
                  hex(0x4a3322), rng.seed());
    drawHills(cv, {270, 30, 0.005f, hex(0x8ccf4a), hex(0x4a8a2a), 0.9f, rng.seed()});
    meadow(cv, rng, -5, W(cv) + 5, 245, 365, hex(0x3a6a1a), hex(0xb8e060), 1800);
    flowers(cv, rng, 255, 340, 150,
            {hex(0xe8302a), hex(0xffffff), hex(0xffd23a), hex(0xb060e0), hex(0xff7ab0)}, 2.6f);
    // Big poppies right in front.
    for (int i = 0; i < 12; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(318, 352), r = rng.range(5, 9);
        // The stem is drawn before the petals so that its upper end disappears under the flower.
        strokeLine(cv, {x, y}, {x + rng.range(-3, 3), 365}, 1.4f, hex(0x3a6a1a));
        for (int k = 0; k < 4; ++k) {
            // Petals sit a quarter turn apart with up to 0.5 radians of jitter, too little for two
            // to swap places. The colour step k / 4 gives each of the four its own red.
            float a = k * kPi / 2 + rng.range(0, 0.5f);
            fillCircle(cv, x + std::cos(a) * r * 0.5f, y + std::sin(a) * r * 0.4f, r * 0.6f,
                       mix(hex(0xc81e1e), hex(0xff4a2a), k / 4.0f));
        }
        fillCircle(cv, x, y, r * 0.25f, hex(0x1a1010));
    }
    const Color wings[] = {hex(0xff8a2a), hex(0x4aa8ff), hex(0xffe04a), hex(0xe84ab0)};
    // Six butterflies share four colours, so the first two colours appear twice.
    for (int i = 0; i < 6; ++i)
        butterfly(cv, rng.range(20, 460), rng.range(230, 320), rng.range(3, 5), wings[i % 4]);
}

// Each dune band fills down to the bottom of the canvas, so the bands, and the plants standing on
// them, must be drawn in order of depth.
void mosaicDesert(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    verticalGradient(cv, 0, 240,
                     Gradient{{0, hex(0x2a7ac8)},
                              {0.55f, hex(0x7ec0e8)},
                              {0.85f, hex(0xf4dcb0)},
                              {1, hex(0xfad09a)}});
    drawClouds(cv, {-30, 110, 150, 9, 0.5f, hex(0xffffff), hex(0xc8b0a0), 0.6f, rng.seed()});
    drawClouds(cv, {50, 175, 90, 14, 0.45f, hex(0xfff8f0), hex(0xd8b8a8), 0.7f, rng.seed()});
    drawClouds(cv, {-60, 60, 120, 10, 0.5f, hex(0xf0f6ff), hex(0xa8c0e0), 0.5f, rng.seed()});
    // Hot-air balloons drifting over the mesas.
    for (int i = 0; i < 3; ++i) {
        // Centres are 140 apart with at most 30 of jitter either way, so neighbours stay at least
        // 80 apart. With radii up to 11 the balloons cannot touch.
        float x = 90 + i * 140 + rng.range(-30, 30), y = rng.range(70, 130), r = rng.range(7, 11);
        Color a = hsv(rng.uniform(), 0.8f, 0.95f), b = hsv(rng.uniform(), 0.6f, 1.0f);
        cv.shade(x - r, y - r, x + r, y + r * 1.3f, [&](float px, float py, Color& p) {
            float dx = (px - x) / r, dy = (py - y) / r;
            // w is the half-width at this height: a circle above the centre, then a straight taper
            // from 1 to about 0.025 at dy = 1.3, where the ropes begin.
            float w = dy < 0 ? std::sqrt(std::max(0.0f, 1 - dy * dy)) : 1 - dy * 0.75f;
            if (std::fabs(dx) > w || dy > 1.3f) return;
            // Dividing by w makes the six stripes narrow with the envelope instead of running
            // straight down. The lower limit of 0.01 prevents a division by zero at the very top,
            // where w is 0.
            Color c = (static_cast<int>((dx / std::max(w, 0.01f) + 1) * 3) % 2) ? a : b;
            p = c * (1.05f - 0.35f * dx);
        });
        strokeLine(cv, {x - r * 0.3f, y + r * 1.3f}, {x - r * 0.2f, y + r * 1.7f}, 0.6f,
                   hex(0x3a2a1a));
        strokeLine(cv, {x + r * 0.3f, y + r * 1.3f}, {x + r * 0.2f, y + r * 1.7f}, 0.6f,
                   hex(0x3a2a1a));
        fillRect(cv, x - r * 0.25f, y + r * 1.7f, x + r * 0.25f, y + r * 2.1f, hex(0x7a4a2a));
    }
    drawSun(cv, 390, 60, 16, hex(0xfffff0), hex(0xfff0c0), 160);
    // Mesas: flat tops and banded walls of red rock.
    for (int m = 0; m < 3; ++m) {
        float cx = 60 + m * 170 + rng.range(-20, 20), half = rng.range(45, 75);
        float top = rng.range(120, 150), base = 215;
        // One seed per mesa; the offsets ms + 1 to ms + 4 give the outline, bands and gullies
        // separate noise.
        uint32_t ms = rng.seed();
        cv.shade(cx - half - 40, top - 2, cx + half + 40, base, [&](float x, float y, Color& p) {
            float d = std::fabs(x - cx);
            // The half-width grows by 0.6 for each unit below the top, forming sloping walls, and
            // the noise moves them in or out by up to 5.
            float wall = half + (y - top) * 0.6f + (fbm1(y * 0.1f, ms, 3) - 0.5f) * 10;
            float edge = top + (fbm1(x * 0.08f, ms + 1, 3) - 0.5f) * 4;
            if (d > wall || y < edge) return;
            // The noise changes 25 times faster in y than in x, which stretches it into nearly
            // level rock layers.
            float band = fbm(x * 0.01f, y * 0.25f, ms + 2, 3);
            Color rock = mix(hex(0xa8442a), hex(0xe8884a), band);
            // A pale seam repeats about every 11 units of height (1 / 0.09), and adding band makes
            // the spacing uneven.
            rock = mix(rock, hex(0xf0c890), smoothstep(0.6f, 0.7f, fract(y * 0.09f + band)) * 0.5f);
            // Sunlit western face and shaded eastern one, split along an eroded line.
            float split = cx - half * 0.2f + (fbm(y * 0.08f, x * 0.01f, ms + 4, 3) - 0.5f) * 30;
            float gullies = fbm(x * 0.25f, y * 0.02f, ms + 3, 3);
            float light = x < split ? 1.05f : 0.7f;
            rock = rock * light * (0.8f + 0.35f * gullies);
            // A quarter of haze colour sets the mesas behind the dunes.
            p = mix(rock, hex(0xe8c8b0), 0.25f);
        });
    }
    dunes(cv, 230, 40, 0.012f, hex(0xf0c080), hex(0xb07040), rng.seed());
    dunes(cv, 270, 50, 0.009f, hex(0xf4b46a), hex(0xa85a30), rng.seed());
    // These stand on the second band and are drawn before the third, which can hide their feet.
    // The two large ones after it remain in front.
    for (int i = 0; i < 4; ++i)
        saguaro(cv, rng.range(20, 460), rng.range(250, 280), rng.range(30, 50), rng.seed());
    dunes(cv, 330, 55, 0.007f, hex(0xf8c070), hex(0xb86a38), rng.seed());
    saguaro(cv, 80, 350, 110, rng.seed());
    saguaro(cv, 420, 345, 80, rng.seed());
    // Pebbles and dry scrub on the near sand.
    for (int i = 0; i < 120; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(300, 360), r = rng.range(0.8f, 2.5f);
        fillEllipse(cv, x, y, r * 1.4f, r, mix(hex(0x7a4a2a), hex(0xd8b080), rng.uniform()));
    }
    for (int i = 0; i < 10; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(290, 355);
        for (int k = 0; k < 9; ++k) {
            // Straight up is -pi / 2 because y grows downwards, so the twigs fan out up to 1.2
            // radians to either side of it.
            float a = -kPi / 2 + rng.range(-1.2f, 1.2f);
            float l = rng.range(5, 12);
            strokeLine(cv, {x, y}, {x + std::cos(a) * l, y + std::sin(a) * l}, 0.8f, hex(0x8a7a4a));
        }
    }
    for (int i = 0; i < 5; ++i)
        bird(cv, rng.range(150, 300), rng.range(40, 90), rng.range(3, 5), hex(0x3a2a2a));
}

void mosaicIslands(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float horizon = 168;
    verticalGradient(cv, 0, horizon,
                     Gradient{{0, hex(0x1f8ae0)}, {0.7f, hex(0x7ccaf4)}, {1, hex(0xd0f0f8)}});
    drawClouds(cv, {-60, 165, 150, 9, 0.55f, hex(0xf8fbff), hex(0xa8c8e8), 0.4f, rng.seed()});
    drawClouds(cv, {10, 150, 60, 24, 0.5f, hex(0xffffff), hex(0x90b0d0), 0.95f, rng.seed()});
    // Sea: deep blue far off, turquoise over the sand near the islands.
    cv.shade(0, horizon, W(cv), H(cv), [&](float x, float y, Color& p) {
        float t = (y - horizon) / (H(cv) - horizon);
        // The extra 1 keeps the divisions below finite on the horizon itself.
        float d = y - horizon + 1;
        // Perspective by division: z falls from 40 at the horizon to about 0.2 at the bottom edge,
        // so waves crowd together in the distance and spread out nearby.
        float u = (x - 240) / d, z = 40 / d;
        float wave = fbm(u * 5, z * 20, seed + 1, 4);
        Color c = mix(hex(0x0a5ab0), hex(0x1ab8c8), smoothstep(0, 0.8f, t));
        c = c * (0.85f + 0.3f * wave);
        float crest = smoothstep(0.68f, 0.78f, fbm(u * 12, z * 60, seed + 2, 3));
        p = mix(c, hex(0xe8fcff), crest * 0.6f);
    });
    // base is the y of the waterline, half is half the island's width, and height is that of its
    // green hump.
    struct Isle {
        float cx, base, half, height;
    };
    const Isle isles[] = {{110, 182, 80, 40}, {370, 196, 110, 70}, {245, 175, 40, 16}};
    for (const Isle& is : isles) {
        uint32_t s = rng.seed();
        // Shallows and foam first, then sand, then the green hump.
        fillEllipse(cv, is.cx, is.base, is.half * 1.25f, is.height * 0.18f + 5, hex(0x5ae0d8));
        fillEllipse(cv, is.cx, is.base, is.half * 1.08f, is.height * 0.12f + 3, hex(0xf0f8f0),
                    0.8f);
        fillEllipse(cv, is.cx, is.base - 1, is.half * 1.02f, is.height * 0.1f + 2.5f,
                    hex(0xf4dca0));
        cv.shade(is.cx - is.half, is.base - is.height - 5, is.cx + is.half, is.base,
                 [&](float x, float y, Color& p) {
                     float t = (x - is.cx) / is.half;
                     // 1 - t * t makes a dome that is highest in the middle and drops to the
                     // waterline at both ends; the noise scales it to make the skyline uneven.
                     float top = is.base - 2 -
                                 is.height * (1 - t * t) * (0.7f + 0.5f * fbm1(x * 0.03f, s, 4));
                     if (y < top || std::fabs(t) > 0.95f) return;
                     float n = fbm(x * 0.08f, y * 0.08f, s + 1, 4);
                     float lit = clamp01(0.55f - 0.6f * t + (n - 0.5f));
                     p = mix(hex(0x1f5a2a), hex(0x6ab83a), lit);
                 });
        // The number of palms follows the width: half-widths of 80, 110 and 40 give 6, 9 and 3.
        for (int k = 0; k < static_cast<int>(is.half / 12); ++k) {
            // Staying within 0.8 of the half-width keeps trunks inside the hump, which is cut off
            // at 0.95.
            float x = is.cx + rng.range(-0.8f, 0.8f) * is.half;
            palmTree(cv, x, is.base - 2, is.height * rng.range(0.35f, 0.55f),
                     rng.range(-0.3f, 0.3f), hex(0x3a8a2a), hex(0x7a5a3a), rng.seed());
        }
    }
    // The boat lower on the canvas is also the larger one, so it reads as nearer.
    sailboat(cv, 200, 230, 10, hex(0xf4f0e8), hex(0xe85a3a));
    sailboat(cv, 290, 210, 6, hex(0x2a4a8a), hex(0xfff8e8));
    // Near beach with a leaning palm, shells and the surf line.
    cv.shade(0, 270, W(cv), H(cv), [&](float x, float y, Color& p) {
        // The shoreline is at about y = 360 up to x = 180 and climbs to 280 at x = 480, with noise
        // moving it by up to 6.
        float edge =
            360 - 80 * smoothstep(180, 480, x) - (fbm1(x * 0.03f, seed + 3, 3) - 0.5f) * 12;
        if (y < edge - 6) return;
        if (y < edge) {
            p = mix(p, hex(0xffffff), 0.85f * (0.6f + 0.4f * valueNoise(x * 0.3f, y, seed + 4)));
            return;
        }
        float n = fbm(x * 0.1f, y * 0.2f, seed + 5, 4);
        p = mix(hex(0xe0b870), hex(0xfae2a8), n) * (0.95f + 0.1f * valueNoise(x * 2, y * 2, 6));
    });
    for (int i = 0; i < 14; ++i) {
        float x = rng.range(250, 475), y = rng.range(320, 355);
        // Repeats the shoreline formula without its noise. The margin of 8 exceeds the noise's 6,
        // so shells land on dry sand; at x = 330 those above y = 328 are dropped. Change both
        // formulas together.
        if (y < 360 - 80 * smoothstep(180, 480, x) + 8) continue;
        fillEllipse(cv, x, y, 3, 2, mix(hex(0xf8c0c0), hex(0xffffff), rng.uniform()));
        strokeLine(cv, {x - 2, y}, {x + 2, y}, 0.5f, hex(0xc08080));
    }
    palmTree(cv, 440, 350, 170, -0.45f, hex(0x2a8a2a), hex(0x8a6a4a), rng.seed());
    for (int i = 0; i < 4; ++i)
        bird(cv, rng.range(150, 330), rng.range(30, 90), rng.range(3, 5), hex(0x2a3a4a));
}
