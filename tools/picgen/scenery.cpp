/*
 * Paints landscape elements onto a canvas, from sky and mountain ranges to water, trees, buildings
 * and flowers. Broad surfaces run a per-point callback that computes a colour from noise, while
 * small objects are built from filled shapes and strokes. Nothing is sorted by depth, so a scene
 * has to be painted from back to front, and water must follow whatever it should reflect.
 * Functions taking a seed repeat on their own, whereas those taking an Rng advance the caller's
 * generator and so shift later draws from it. y grows downwards, so a crest has a smaller y than
 * its foot.
 */
#include "scenery.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

void drawClouds(Canvas& cv, const CloudLayer& c) {
    float band = c.y1 - c.y0;
    cv.shade(0, c.y0, static_cast<float>(cv.width()), c.y1, [&](float x, float y, Color& p) {
        float v = (y - c.y0) / band;
        // Rises over the top 35% of the band and falls over the bottom 35%, so clouds thin out
        // instead of being cut off at its borders.
        float mask = smoothstep(0, 0.35f, v) * (1 - smoothstep(0.65f, 1, v));
        float n = fbm(x / c.scaleX, y / c.scaleY, c.seed, 6);
        // Noise has to exceed 1 - cover to form cloud. With cover 0.5 the threshold is 0.5 in the
        // middle of the band and 0.85 at its borders, where the mask is 0.
        float d = n + c.cover - 1.0f - (1 - mask) * 0.35f;
        if (d <= 0) return;
        float alpha = smoothstep(0, 0.12f, d) * c.opacity;
        // Compare with the density a little towards the light: the sunward rim comes out bright,
        // the belly darker.
        float towards = fbm(x / c.scaleX, (y - 0.25f * c.scaleY) / c.scaleY, c.seed, 6);
        float lit = clamp01(0.55f + (n - towards) * 5.0f - smoothstep(0.1f, 0.35f, d) * 0.2f);
        p = mix(p, mix(c.shadow, c.light, lit), alpha);
    });
}

void drawStars(Canvas& cv, Rng& rng, int count, float yMax, Color tint) {
    for (int i = 0; i < count; ++i) {
        float x = rng.range(0, static_cast<float>(cv.width()));
        float y = rng.range(0, yMax);
        float b = rng.uniform();
        // Cubing makes bright stars rare: b exceeds 0.5 only when the draw exceeds about 0.79, so
        // roughly one star in five gets the glow and cross below.
        b = b * b * b;
        Color c = mix(Color{1, 1, 1}, tint, rng.uniform() * 0.6f);
        fillCircle(cv, x, y, 0.45f + b * 1.0f, c, 0.5f + 0.5f * b);
        if (b > 0.5f) {
            glow(cv, x, y, 6 + b * 6, c, 0.35f * b);
            strokeLine(cv, {x - 4 * b - 2, y}, {x + 4 * b + 2, y}, 0.5f, c, 0.6f);
            strokeLine(cv, {x, y - 4 * b - 2}, {x, y + 4 * b + 2}, 0.5f, c, 0.6f);
        }
    }
}

// The wide, the tight halo and the disc go down in this order, so the core colour ends up on top
// of both glows.
void drawSun(Canvas& cv, float cx, float cy, float r, Color core, Color halo, float haloRadius) {
    glow(cv, cx, cy, haloRadius, halo, 0.9f);
    glow(cv, cx, cy, r * 2.2f, halo, 0.6f);
    fillCircle(cv, cx, cy, r, core);
}

void drawMoon(Canvas& cv, float cx, float cy, float r, Color light, uint32_t seed) {
    glow(cv, cx, cy, r * 5, light * 0.6f, 0.5f);
    cv.shade(cx - r, cy - r, cx + r, cy + r, [&](float x, float y, Color& p) {
        float dx = (x - cx) / r, dy = (y - cy) / r;
        // dx and dy are in units of the radius, so this trims the shaded square to a disc. The
        // noise below uses the same units, which ties the pattern to the moon rather than to its
        // place on the canvas.
        if (dx * dx + dy * dy > 1) return;
        float maria = fbm(dx * 2.5f + 3, dy * 2.5f, seed, 5);
        // The last term brightens the upper left and darkens the lower right, by up to about 0.17
        // at the rim.
        float shade = 0.78f + 0.22f * smoothstep(0.35f, 0.65f, 1 - maria) - 0.12f * (dx + dy);
        p = light * shade;
    });
}

// First computes a crest line, then shades everything below it down to the canvas bottom. Returns
// the crest's y for each pixel column, so that a caller can line other things up with it.
std::vector<float> drawMountains(Canvas& cv, const MountainLayer& m) {
    int s = cv.samples();
    int cols = cv.width() * s;
    // One entry per sample column, not per pixel, so the silhouette is as fine as the canvas's
    // sampling.
    std::vector<float> ridge(static_cast<size_t>(cols));
    float top = 1e9f;
    for (int i = 0; i < cols; ++i) {
        float x = (i + 0.5f) / s;
        float broad = fbm1(x * m.freq * 0.3f, m.seed + 7, 3);
        float sharp = ridged1(x * m.freq, m.seed, 7);
        float crags = (fbm1(x * 0.12f, m.seed + 13, 3) - 0.5f) * 0.05f;
        // The clamp keeps the base of the power in [0, 1], so the crest stays between base -
        // height and base. A peakiness above 1 lowers the middle ground more than the summits: 0.5
        // becomes 0.25 at 2.
        float h = std::pow(clamp01(0.55f * broad + 0.6f * sharp - 0.05f + crags), m.peakiness);
        ridge[static_cast<size_t>(i)] = m.base - m.height * h;
        top = std::min(top, ridge[static_cast<size_t>(i)]);
    }
    // Clamping repeats the edge values, because the slope window below reaches past both sides of
    // the canvas.
    auto ridgeAt = [&](int i) { return ridge[static_cast<size_t>(std::clamp(i, 0, cols - 1))]; };
    cv.shade(0, top, static_cast<float>(cv.width()), static_cast<float>(cv.height()),
             [&](float x, float y, Color& p) {
                 int i = static_cast<int>(x * s);
                 float r = ridgeAt(i);
                 if (y < r) return;
                 float below = y - r;
                 // 0 at the crest, growing to 1 a fifth of the layer height below the base. The
                 // floor of 8 stops the colour from changing too abruptly where the layer is very
                 // low.
                 float depth = below / std::max(8.0f, m.base - r + m.height * 0.2f);
                 // Slope of the crest measured over a window that widens with the distance
                 // below it, so each peak casts a lit face and a shaded face down the range.
                 int reach = static_cast<int>((below * 0.8f + 2) * s);
                 // The window is 2 * reach samples wide, and dividing by s turns that into pixels.
                 // reach is at least 2 * s, so the divisor is not zero. A positive slope means the
                 // crest drops to the right.
                 float slope = (ridgeAt(i + reach) - ridgeAt(i - reach)) / (2.0f * reach / s);
                 // Shifting x by the slope, more so further down, makes the gullies slant with the
                 // face instead of running straight down.
                 float gully = ridged(x * m.freq * 5.0f + below * m.freq * 2.0f * slope,
                                      y * m.freq * 2.5f, m.seed + 3, 4);
                 float crag = ridged(x * 0.09f, y * 0.07f, m.seed + 4, 3);
                 float fine = fbm(x * 0.3f, y * 0.3f, m.seed + 5, 3);
                 float grain = valueNoise(x * 1.1f, y * 1.1f, m.seed + 6);
                 // Faces falling to the right lose light, so the range is lit from the left. The
                 // clamp is reached at a slope of 0.128, which leaves steep faces room for gully
                 // and crag detail.
                 float lit =
                     0.5f - std::clamp(slope * 2.5f, -0.32f, 0.32f) + (gully - 0.45f) * 1.2f;
                 lit = clamp01(lit + (crag - 0.45f) * 0.8f + (fine - 0.5f) * 0.4f);
                 Color rock = mix(m.shade, m.lit, smoothstep(0.3f, 0.7f, lit));
                 rock = rock * (0.96f + 0.08f * grain);
                 rock = mix(rock, m.low, smoothstep(0.15f, 1.0f, depth) * 0.85f);
                 // A negative snowLine turns snow off.
                 if (m.snowLine >= 0) {
                     // Noise moves the snow line up or down by at most an eighth of the layer
                     // height, so it does not run as a level stripe.
                     float line = m.snowLine + (fbm(x * 0.05f, y * 0.02f, m.seed + 9, 4) - 0.5f) *
                                                   m.height * 0.25f;
                     // The edges are given in falling order, so this goes from 1 above the line to
                     // 0 below it over 12 pixels. The second factor holds snow back on dark faces
                     // and in gullies.
                     float snowy = smoothstep(line + 6, line - 6, y) *
                                   smoothstep(0.3f, 0.6f, lit + 0.5f * (gully - 0.4f));
                     Color snow = mix(m.snow * Color{0.72f, 0.8f, 0.95f}, m.snow,
                                      smoothstep(0.35f, 0.65f, lit));
                     // Wind-packed snow keeps a faint texture of drifts.
                     snow = snow * (0.86f + 0.22f * fine + 0.04f * grain);
                     rock = mix(rock, snow, smoothstep(0.3f, 0.6f, snowy));
                 }
                 // Mist takes a share of what haze has left uncovered: with hazeAmount 0.4 and
                 // mist 0.5, haze is 0.4 high up and 0.4 + 0.6 * 0.5 = 0.7 at the base. It is
                 // mixed in last so that it veils the snow as well.
                 float haze = m.hazeAmount + (1 - m.hazeAmount) * m.mist *
                                                 smoothstep(m.base - m.height * 0.35f, m.base, y);
                 p = mix(rock, m.haze, clamp01(haze));
             });
    std::vector<float> perColumn(static_cast<size_t>(cv.width()));
    for (int x = 0; x < cv.width(); ++x)
        perColumn[static_cast<size_t>(x)] = ridgeAt(x * s + s / 2);
    // The middle sample stands for its whole pixel column.
    return perColumn;
}

std::vector<float> drawHills(Canvas& cv, const HillLayer& h) {
    int s = cv.samples();
    int cols = cv.width() * s;
    std::vector<float> ridge(static_cast<size_t>(cols));
    float top = 1e9f;
    for (int i = 0; i < cols; ++i) {
        float x = (i + 0.5f) / s;
        // A gain of 0.4 damps the finer octaves, which gives rounder outlines than the mountains
        // have.
        ridge[static_cast<size_t>(i)] = h.base - h.height * fbm1(x * h.freq, h.seed, 4, 0.4f);
        top = std::min(top, ridge[static_cast<size_t>(i)]);
    }
    cv.shade(0, top, static_cast<float>(cv.width()), static_cast<float>(cv.height()),
             [&](float x, float y, Color& p) {
                 int i = std::clamp(static_cast<int>(x * s), 0, cols - 1);
                 float r = ridge[static_cast<size_t>(i)];
                 if (y < r) return;
                 // The extra 1 keeps the divisor above zero when the crest lies right at the
                 // canvas bottom.
                 float t = clamp01((y - r) / (cv.height() - r + 1));
                 Color c = mix(h.top, h.bottom, t);
                 float n = fbm(x * 0.06f, y * 0.12f, h.seed + 1, 5);
                 float speck = valueNoise(x * 0.7f, y * 1.1f, h.seed + 2);
                 // With texture 1 the brightness factor spans 0.45 to 1.55; with 0 the plain
                 // gradient remains.
                 c = c * (1 + ((n - 0.5f) * 0.8f + (speck - 0.5f) * 0.3f) * h.texture);
                 // A lighter rim where the crest catches the sky.
                 c = mix(c, h.top * 1.25f, smoothstep(2.5f, 0.0f, y - r) * 0.5f);
                 p = c;
             });
    std::vector<float> perColumn(static_cast<size_t>(cv.width()));
    for (int x = 0; x < cv.width(); ++x)
        perColumn[static_cast<size_t>(x)] = ridge[static_cast<size_t>(x * s + s / 2)];
    return perColumn;
}

// Mirrors the part of the canvas above the horizon, so that part must be finished before this
// runs.
void drawWater(Canvas& cv, const Water& w) {
    float W = static_cast<float>(cv.width());
    float H = static_cast<float>(cv.height());
    cv.shade(0, w.horizon, W, H, [&](float x, float y, Color& p) {
        // The half pixel keeps d above zero on the horizon row, since the perspective terms divide
        // by it.
        float d = y - w.horizon + 0.5f;
        // Perspective coordinates on the water plane: ripples shrink towards the horizon.
        float z = 40.0f / d;
        float u = (x - W * 0.5f) / d;
        float wave = fbm(u * 6.0f, z * 14.0f, w.seed, 5);
        float wave2 = fbm(u * 18.0f, z * 42.0f, w.seed + 1, 3);
        float dx = (wave - 0.5f) * w.ripple * (3 + d * 0.12f);
        float dy = (wave2 - 0.5f) * w.ripple * (2 + d * 0.18f);
        // Mirrors the row about the horizon. The cap keeps the ripple offset from pushing the
        // lookup below the horizon, where it would read water that this same pass is painting.
        float ry = std::min(w.horizon - 0.6f, w.horizon - d + dy);
        Color refl = cv.sample(x + dx, ry);
        float near = clamp01(d / (H - w.horizon));
        // Reflection falls from 0.92 at the horizon to clarity at the bottom. The square root
        // makes most of the change happen far out: it is half done at a quarter of the way.
        float keep = mixf(0.92f, w.clarity, std::sqrt(near));
        // Bands of wave faces tilted away from the viewer reflect less, which breaks bright
        // reflections into the familiar horizontal glitter.
        float bands = valueNoise(u * 1.5f, z * 25.0f, w.seed + 3);
        keep *= 1 - w.ripple * 0.3f * smoothstep(0.35f, 0.75f, bands);
        Color c = mix(w.deep, refl * 0.92f, keep);
        // Crests facing the sky are lighter, troughs darker.
        c = c * (0.88f + 0.3f * wave2);
        float streak = valueNoise(u * 3.0f, z * 60.0f, w.seed + 2);
        float glint = smoothstep(0.72f, 0.9f, streak) * w.sparkleAmount;
        // A negative sparkleX means no light source, leaving the glints spread evenly over the
        // water.
        if (w.sparkleX >= 0) {
            // Bell curve around the column below the light. Its width grows from 0.3 to 1.3 times
            // sparkleWidth towards the viewer.
            float path =
                std::exp(-std::pow((x - w.sparkleX) / (w.sparkleWidth * (0.3f + near)), 2));
            // On the axis glints are boosted to 1.75 times and a faint steady sheen is added; far
            // from it they drop to a quarter.
            glint = glint * (0.25f + 1.5f * path) + path * 0.15f * w.sparkleAmount;
        }
        p = c + w.sparkle * glint;
    });
}

void pineTree(Canvas& cv, float x, float baseY, float height, Color dark, Color light,
              uint32_t seed) {
    float topY = baseY - height;
    float w = height * 0.24f;
    // Taller trees get more tiers, for example 7 at height 50, so that single tiers do not grow
    // too coarse.
    int tiers = 5 + static_cast<int>(height / 25);
    float trunkW = std::max(0.6f, height * 0.018f);
    // The trunk comes first because the crown hides its upper part; only the lowest 8% of the
    // height stays bare.
    fillRect(cv, x - trunkW, baseY - height * 0.15f, x + trunkW, baseY, dark * 0.6f);
    cv.shade(x - w, topY, x + w, baseY - height * 0.08f, [&](float px, float py, Color& p) {
        float t = (py - topY) / (height * 0.92f);
        // Sawtooth that runs from 0 to 1 within each tier and snaps back, giving the stepped
        // outline of stacked branches.
        float f = fract(t * tiers);
        // The noise changes quickly with py and slowly with px, so the outline is ragged from row
        // to row.
        float jag = valueNoise(py * 0.9f, px * 0.1f, seed) * 0.25f;
        float half = w * (0.06f + 0.94f * t) * (0.5f + 0.5f * f + jag - 0.12f);
        // -1 and 1 are the left and right edges of the crown. The minimum avoids dividing by
        // almost nothing near the tip.
        float side = (px - x) / std::max(half, 0.1f);
        if (std::fabs(side) > 1) return;
        float needles = valueNoise(px * 1.3f, py * 1.3f, seed + 1);
        // The left side is lit, and the top of each tier is darkened as if shaded by the one
        // above.
        float lit = clamp01(0.55f - 0.45f * side + (needles - 0.5f) * 0.5f - (1 - f) * 0.25f);
        p = mix(dark, light, lit);
    });
}

void roundTree(Canvas& cv, float x, float baseY, float height, Color leaves, Color trunk,
               uint32_t seed) {
    Rng rng(seed);
    float r = height * 0.36f;
    // Puts the crown's centre one radius below the top, so height covers trunk and crown together.
    float cy = baseY - height + r;
    float tw = std::max(0.8f, height * 0.04f);
    fillPolygon(cv, {{x - tw, baseY}, {x + tw, baseY}, {x + tw * 0.5f, cy}, {x - tw * 0.5f, cy}},
                trunk);
    strokeLine(cv, {x, cy + r * 0.5f}, {x + r * 0.5f, cy + r * 0.1f}, tw * 0.7f, trunk);
    strokeLine(cv, {x, cy + r * 0.6f}, {x - r * 0.45f, cy + r * 0.2f}, tw * 0.6f, trunk);
    // The crown is a cluster of leafy lobes, each lit from the upper left.
    struct Lobe {
        float x, y, r;
    };
    std::vector<Lobe> lobes;
    // Gives 6 to 9 lobes. The draws from rng happen in a fixed order, so inserting another one
    // would change the shape of every tree after that point.
    int count = 6 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        float a = rng.range(0, 2 * kPi), d = rng.range(0.1f, 0.6f) * r;
        lobes.push_back({x + std::cos(a) * d * 1.1f, cy + std::sin(a) * d * 0.8f - r * 0.05f,
                         r * rng.range(0.4f, 0.6f)});
    }
    // Ties the noise frequency to the crown radius, so small and large trees show the same number
    // of leaf clumps.
    float k = 6.0f / r;
    cv.shade(x - r * 1.4f, cy - r * 1.4f, x + r * 1.4f, cy + r * 1.2f,
             [&](float px, float py, Color& p) {
                 float wobble = (fbm(px * k, py * k, seed, 3) - 0.5f) * 0.5f;
                 float best = 1e9f, shade = 0;
                 for (const Lobe& l : lobes) {
                     float dx = (px - l.x) / l.r, dy = (py - l.y) / l.r;
                     // The noise shifts the distance by up to a quarter of a lobe radius, which
                     // frays the lobe's round outline.
                     float d = std::hypot(dx, dy) + wobble;
                     // The lobe whose centre is relatively nearest supplies the shading, so
                     // overlapping lobes keep their own light and dark sides.
                     if (d < best) {
                         best = d;
                         shade = 0.5f - 0.4f * (dx + dy) * 0.7f;
                     }
                 }
                 if (best > 1) return;
                 float leaf = valueNoise(px * k * 2.5f, py * k * 2.5f, seed + 1);
                 float global = -0.25f * ((px - x) + (py - cy)) / r;
                 float lit = clamp01(shade + global + (leaf - 0.5f) * 0.6f);
                 // Darkens the rims, which separates neighbouring lobes.
                 lit *= 1 - 0.3f * smoothstep(0.7f, 1.0f, best);
                 p = mix(leaves * 0.45f, leaves * 1.3f, lit);
             });
}

void palmTree(Canvas& cv, float x, float baseY, float height, float lean, Color leaves, Color trunk,
              uint32_t seed) {
    Rng rng(seed);
    Vec2 topPt{x + lean * height, baseY - height};
    int segs = 14;
    Vec2 prev{x, baseY};
    for (int i = 1; i <= segs; ++i) {
        float t = static_cast<float>(i) / segs;
        // The two weights sum to 1, so the last segment ends exactly at topPt. The squared part
        // makes the trunk bend more towards the top.
        Vec2 pt{x + lean * height * (t * t * 0.6f + t * 0.4f), baseY - height * t};
        float width = height * (0.055f - 0.025f * t);
        strokeLine(cv, prev, pt, width, i % 2 ? trunk : trunk * 0.78f);
        prev = pt;
    }
    int fronds = 7;
    for (int f = 0; f < fronds; ++f) {
        // Angles from -pi to 0 point upwards here, so the fronds fan out over the upper half
        // circle, each nudged by up to 0.2 radians.
        float a = -kPi + (f + 0.5f) * kPi / fronds + rng.range(-0.2f, 0.2f);
        float len = height * rng.range(0.4f, 0.55f);
        float droop = rng.range(0.5f, 0.9f);
        Vec2 last = topPt;
        for (int i = 1; i <= 12; ++i) {
            float t = i / 12.0f;
            // The droop grows with t squared: a frond leaves the top straight and then sags. With
            // droop 0.5 its tip hangs half a frond length lower than a straight one.
            Vec2 pt{topPt.x + std::cos(a) * len * t,
                    topPt.y + std::sin(a) * len * t + droop * len * t * t};
            float width = height * 0.03f * (1 - t * 0.7f);
            // The cosine peaks at an angle of -3/4 pi, so fronds pointing to the upper left are
            // the brightest.
            Color c = mix(leaves * 0.6f, leaves * 1.2f, 0.5f + 0.5f * std::cos(a + kPi * 0.75f));
            strokeLine(cv, last, pt, width, c);
            // Leaflets hanging off the rib.
            Vec2 dir = pt - last;
            float l = std::hypot(dir.x, dir.y);
            Vec2 n{-dir.y / l, dir.x / l};
            float leaf = height * 0.09f * (1 - t * 0.6f);
            // n is perpendicular to the rib. Taking the absolute value of n.y makes both leaflets
            // of a pair hang down, whichever way the frond points.
            strokeLine(cv, pt, pt + Vec2{n.x * leaf, std::fabs(n.y) * leaf + leaf * 0.5f},
                       width * 0.45f, c * 0.85f);
            strokeLine(cv, pt, pt + Vec2{-n.x * leaf, std::fabs(n.y) * leaf + leaf * 0.5f},
                       width * 0.45f, c * 0.85f);
            last = pt;
        }
    }
    // Covers the spot where the fronds meet.
    fillCircle(cv, topPt.x, topPt.y + height * 0.02f, height * 0.03f, trunk * 0.6f);
}

void treeLine(Canvas& cv, float baseY, float minH, float maxH, float spacing, Color dark,
              Color light, uint32_t seed) {
    Rng rng(seed);
    // Starts and ends one spacing outside the canvas so that trees are also cut by its edges.
    // spacing must be positive, or x never advances.
    for (float x = -spacing; x < cv.width() + spacing; x += spacing * rng.range(0.5f, 1.1f)) {
        float h = rng.range(minH, maxH);
        pineTree(cv, x, baseY + rng.range(0, minH * 0.2f), h, dark, light, rng.seed());
    }
}

void house(Canvas& cv, float x, float baseY, float w, float h, Color wall, Color roof, Color window,
           uint32_t seed) {
    Rng rng(seed);
    float roofH = h * 0.55f;
    float top = baseY - h;
    cv.shade(x, top, x + w, baseY, [&](float px, float py, Color& p) {
        // Noise stretched along x gives the look of horizontal boards.
        float plank = valueNoise(px * 0.2f, py * 1.5f, seed);
        p = wall * (0.9f + 0.2f * plank - 0.15f * (px - x) / w);
    });
    // The whole gable is filled first, then its right half is covered with a darker tone as the
    // side away from the light.
    fillPolygon(cv, {{x - w * 0.08f, top}, {x + w * 0.5f, top - roofH}, {x + w * 1.08f, top}},
                roof);
    fillPolygon(cv, {{x + w * 0.5f, top - roofH}, {x + w * 1.08f, top}, {x + w * 0.5f, top}},
                roof * 0.8f);
    float cw = w * 0.12f;
    // The roof surface lies between about 0.66 and 0.45 of roofH under the chimney, so its foot
    // overlaps the roof and its top stands clear.
    fillRect(cv, x + w * 0.7f, top - roofH * 0.8f, x + w * 0.7f + cw, top - roofH * 0.2f,
             wall * 0.6f);
    float win = std::max(1.5f, w * 0.16f);
    // Up to the 1.5 minimum the window size follows the wall, so walls from about 7.8 wide get two
    // windows and narrower ones a single window.
    int n = std::max(1, static_cast<int>(w / (win * 2.6f)));
    for (int i = 0; i < n; ++i) {
        float wx = x + w * (i + 0.5f) / n - win * 0.5f;
        bool lit = rng.chance(0.7f);
        Color wc = lit ? window : wall * 0.4f;
        fillRect(cv, wx, top + h * 0.25f, wx + win, top + h * 0.25f + win * 1.2f, wc);
        // Only lit windows spill light; the rest are drawn as dark panes.
        if (lit) glow(cv, wx + win * 0.5f, top + h * 0.25f + win * 0.6f, win * 3, window, 0.15f);
    }
    fillRect(cv, x + w * 0.42f, baseY - h * 0.38f, x + w * 0.58f, baseY, wall * 0.35f);
}

// waterY is the waterline: hull, mast and sails stand above it and the reflection lies below.
void sailboat(Canvas& cv, float x, float waterY, float size, Color hull, Color sail) {
    fillPolygon(cv,
                {{x - size, waterY - size * 0.3f},
                 {x + size, waterY - size * 0.3f},
                 {x + size * 0.7f, waterY},
                 {x - size * 0.7f, waterY}},
                hull);
    strokeLine(cv, {x, waterY - size * 0.3f}, {x, waterY - size * 2.1f}, size * 0.07f, hull * 0.7f);
    fillPolygon(cv,
                {{x + size * 0.08f, waterY - size * 2.0f},
                 {x + size * 0.08f, waterY - size * 0.45f},
                 {x + size * 0.9f, waterY - size * 0.45f}},
                sail);
    fillPolygon(cv,
                {{x - size * 0.08f, waterY - size * 1.7f},
                 {x - size * 0.08f, waterY - size * 0.45f},
                 {x - size * 0.6f, waterY - size * 0.45f}},
                sail * 0.85f);
    // Reflection, broken into bands by the ripples.
    for (int i = 0; i < 5; ++i) {
        float y = waterY + 1 + i * size * 0.35f;
        float w = size * (0.8f - i * 0.12f);
        fillRect(cv, x - w, y, x + w, y + size * 0.15f, i < 2 ? hull : sail, 0.25f - i * 0.04f);
    }
}

void bird(Canvas& cv, float x, float y, float size, Color c) {
    // The added 0.4 keeps distant, tiny birds from vanishing.
    float w = size * 0.12f + 0.4f;
    strokePolyline(cv, {{x - size, y - size * 0.3f}, {x - size * 0.5f, y - size * 0.45f}, {x, y}},
                   w, c);
    strokePolyline(cv, {{x, y}, {x + size * 0.5f, y - size * 0.45f}, {x + size, y - size * 0.3f}},
                   w, c);
}

// t stands for nearness: at y1 blades are longer, thicker and can be lighter than at y0. Length
// runs from 3 to 17 before the random factor.
void meadow(Canvas& cv, Rng& rng, float x0, float x1, float y0, float y1, Color dark, Color light,
            int blades) {
    for (int i = 0; i < blades; ++i) {
        float x = rng.range(x0, x1);
        float t = rng.uniform();
        float y = mixf(y0, y1, t);
        float len = (3 + 14 * t) * rng.range(0.6f, 1.3f);
        float bend = rng.range(-0.5f, 0.5f) * len;
        Color c = mix(dark, light, rng.uniform() * (0.4f + 0.6f * t));
        Vec2 a{x, y}, m{x + bend * 0.3f, y - len * 0.6f}, b{x + bend, y - len};
        float w = 0.5f + t * 1.3f;
        // Two strokes meeting at m bend the blade, and the thinner upper one tapers it.
        strokeLine(cv, a, m, w, c);
        strokeLine(cv, m, b, w * 0.6f, c);
    }
}

// The palette must not be empty, because its size is the divisor when a colour is drawn.
void flowers(Canvas& cv, Rng& rng, float y0, float y1, int count, const std::vector<Color>& palette,
             float size) {
    for (int i = 0; i < count; ++i) {
        float x = rng.range(0, static_cast<float>(cv.width()));
        float t = rng.uniform();
        float y = mixf(y0, y1, t);
        // Flowers nearer y1 are larger: with size 4, r goes from 1.4 to 5.4.
        float r = size * (0.35f + t);
        Color c = palette[static_cast<size_t>(rng.below(static_cast<int>(palette.size())))];
        // The stem is drawn first so that petals and centre cover its upper end.
        strokeLine(cv, {x, y}, {x, y + r * 3}, std::max(0.5f, r * 0.25f), Color{0.2f, 0.4f, 0.1f});
        int petals = 5;
        float rot = rng.range(0, kPi);
        for (int k = 0; k < petals; ++k) {
            float a = rot + k * 2 * kPi / petals;
            // The smaller vertical offset flattens the ring of petals, as if seen at a slant. Odd
            // petals are brighter, so that most neighbours stand apart.
            fillCircle(cv, x + std::cos(a) * r * 0.6f, y + std::sin(a) * r * 0.5f, r * 0.55f,
                       c * (0.85f + 0.3f * (k % 2)));
        }
        fillCircle(cv, x, y, r * 0.35f, Color{1.0f, 0.85f, 0.3f});
    }
}
