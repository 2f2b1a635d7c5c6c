// Busy, colourful places for the mosaic boards: a coral reef, a city at dusk and a garden.

#include "scenery.h"
#include "scenes.h"

#include <cmath>
#include <numbers>

namespace {

// Paints a coral reef, a city at dusk and a formal garden, layering from the background towards
// the viewer. Small helpers draw single corals, fish, a turtle or a grid of windows, and the scene
// functions place them with positions and colours from one Rng. Helpers that take that Rng by
// reference advance the scene's own sequence, while those given a seed do not. Shapes paint over
// earlier ones, so moving a call changes what hides what. Literal positions assume a canvas 480
// wide and 360 high, with y growing downwards.
constexpr float kPi = std::numbers::pi_v<float>;

float W(const Canvas& cv) {
    return static_cast<float>(cv.width());
}
float H(const Canvas& cv) {
    return static_cast<float>(cv.height());
}

// Draws one segment, then calls itself from the segment's end with shorter, thinner branches until
// depth reaches 0. With depth 4 that makes at least 31 segments and at most 121, so a larger depth
// quickly gets costly.
void branchCoral(Canvas& cv, Rng& rng, Vec2 p, float angle, float len, float width, Color c,
                 int depth) {
    Vec2 q{p.x + std::cos(angle) * len, p.y + std::sin(angle) * len};
    // Brightness falls with depth, from 1.07 at depth 4 to 0.75 at the last level, where the
    // bright tips added below stand out.
    strokeLine(cv, p, q, width, c * (0.75f + 0.08f * depth));
    if (depth == 0) {
        fillCircle(cv, q.x, q.y, width * 0.7f, c * 1.25f);
        return;
    }
    // Two branches, with a chance of 0.3 for a third. The number of draws therefore varies from
    // coral to coral, and later items in the scene depend on it.
    int kids = 2 + (rng.chance(0.3f) ? 1 : 0);
    for (int k = 0; k < kids; ++k)
        branchCoral(cv, rng, q, angle + rng.range(-0.6f, 0.6f), len * rng.range(0.6f, 0.85f),
                    width * 0.75f, c, depth - 1);
}

// Draws the upper half of an ellipse whose flat side rests on cy.
void brainCoral(Canvas& cv, float cx, float cy, float rx, float ry, Color c, uint32_t seed) {
    cv.shade(cx - rx, cy - ry, cx + rx, cy + 1, [&](float x, float y, Color& p) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy > 1 || y > cy) return;
        // The sine of strongly scaled noise runs through several cycles, so its dark bands follow
        // the noise contours and form winding grooves.
        float groove = std::sin(fbm(x * 0.06f, y * 0.06f, seed, 3) * 40);
        float lit = clamp01(0.7f - 0.5f * dx + 0.3f * dy);
        p = mix(c * 0.5f, c * 1.2f, lit) * (0.8f + 0.2f * groove);
    });
}

void fanCoral(Canvas& cv, Rng& rng, float x, float base, float size, Color c) {
    for (int i = 0; i < 26; ++i) {
        float a = -kPi / 2 + rng.range(-0.9f, 0.9f);
        float len = size * rng.range(0.6f, 1.0f);
        // The midpoint is pushed sideways by up to 3, which gives each rib a slight bend.
        Vec2 mid{x + std::cos(a) * len * 0.5f + rng.range(-3, 3), base + std::sin(a) * len * 0.5f};
        Vec2 tip{x + std::cos(a) * len, base + std::sin(a) * len};
        strokePolyline(cv, {{x, base}, mid, tip}, 1.0f, c * rng.range(0.8f, 1.2f));
    }
    for (int i = 0; i < 40; ++i) {
        // Angle and radius stay just inside the limits used for the ribs (0.85 against 0.9, and
        // 0.95 against 1.0), so the dots fall within the fan.
        float a = -kPi / 2 + rng.range(-0.85f, 0.85f), r = size * rng.range(0.2f, 0.95f);
        fillCircle(cv, x + std::cos(a) * r, base + std::sin(a) * r, 1.1f, c * 1.3f);
    }
}

// s is half the body length. dir mirrors the tail, eye and markings, so one set of offsets serves
// both directions.
void fish(Canvas& cv, float x, float y, float s, bool left, Color body, Color stripe, int pattern) {
    float dir = left ? -1.f : 1.f;
    // The tail is painted first and starts at 0.8s, inside the body, so the ellipse covers the
    // joint.
    fillPolygon(cv,
                {{x - dir * s * 0.8f, y},
                 {x - dir * s * 1.5f, y - s * 0.5f},
                 {x - dir * s * 1.4f, y + s * 0.5f}},
                body * 0.85f);
    cv.shade(x - s, y - s * 0.6f, x + s, y + s * 0.6f, [&](float px, float py, Color& p) {
        float dx = (px - x) / s, dy = (py - y) / (s * 0.55f);
        if (dx * dx + dy * dy > 1) return;
        Color c = mix(body * 1.15f, body * 0.75f, clamp01(dy * 0.5f + 0.5f));
        // along is positive towards the head whichever way the fish faces, which keeps the
        // markings at the right end.
        float along = dx * dir;
        if (pattern == 0 && (std::fabs(along - 0.35f) < 0.12f || std::fabs(along + 0.25f) < 0.12f))
            c = stripe; // clownfish bands
        // Pattern 1 tints the back but stops before the front of the head.
        if (pattern == 1 && dy < -0.1f && along < 0.5f) c = mix(c, stripe, 0.8f);
        // Pattern 2 paints slanting stripes over 30% of each cycle. A pattern other than 0, 1 or 2
        // leaves the body plain.
        if (pattern == 2 && fract(along * 3 + dy) < 0.3f) c = stripe;
        p = c;
    });
    fillCircle(cv, x + dir * s * 0.55f, y - s * 0.12f, s * 0.13f, Color{1, 1, 1});
    fillCircle(cv, x + dir * s * 0.58f, y - s * 0.12f, s * 0.07f, hex(0x101010));
}

// A lit window grid on a building face.
void windows(Canvas& cv, Rng& rng, float x0, float y0, float x1, float y1, float cw, float ch,
             float litChance, Color dark) {
    const Color lights[] = {hex(0xffd27a), hex(0xfff0c0), hex(0xffb060), hex(0xc0e8ff)};
    // The limit uses 0.6 of a cell while a pane is 0.55 high, so panes do not cross the lower
    // edge. The inner loop does the same for the right edge, and a face that is too small gets no
    // windows.
    for (float y = y0 + ch * 0.5f; y + ch * 0.6f < y1; y += ch) {
        for (float x = x0 + cw * 0.4f; x + cw * 0.6f < x1; x += cw) {
            // Each window takes one draw, and a lit one takes another for its colour, so the size
            // of a building affects the draws that follow.
            bool lit = rng.chance(litChance);
            fillRect(cv, x, y, x + cw * 0.55f, y + ch * 0.55f, lit ? lights[rng.below(4)] : dark,
                     lit ? 1.0f : 0.8f);
        }
    }
}

// The turtle faces right. Flippers and head come first so that the shell covers the places where
// they join.
void seaTurtle(Canvas& cv, float x, float y, float s, uint32_t seed) {
    Color skin = hex(0x8aa85a);
    fillEllipse(cv, x - s * 0.55f, y - s * 0.55f, s * 0.55f, s * 0.18f, skin * 0.9f);
    fillEllipse(cv, x - s * 0.5f, y + s * 0.5f, s * 0.4f, s * 0.15f, skin * 0.8f);
    fillEllipse(cv, x + s * 0.55f, y - s * 0.6f, s * 0.35f, s * 0.14f, skin * 0.9f);
    fillEllipse(cv, x + s * 0.5f, y + s * 0.5f, s * 0.3f, s * 0.12f, skin * 0.8f);
    fillEllipse(cv, x + s * 1.05f, y, s * 0.26f, s * 0.2f, skin);
    fillCircle(cv, x + s * 1.15f, y - s * 0.05f, s * 0.05f, hex(0x101010));
    cv.shade(x - s, y - s * 0.7f, x + s, y + s * 0.7f, [&](float px, float py, Color& p) {
        float dx = (px - x) / s, dy = (py - y) / (s * 0.68f);
        if (dx * dx + dy * dy > 1) return;
        // Shell plates are cells 0.3s across, which is 7.8 units for the reef's turtle with s =
        // 26.
        VoronoiHit h = voronoi(px / (s * 0.3f), py / (s * 0.3f), seed, 0.5f);
        Color c = mix(hex(0x6a4a22), hex(0xc89a4a), clamp01(1 - h.d1 * 1.6f));
        // Multiplying by the cell size gives the distance to the plate's border in picture units,
        // so the dark lines keep about the same thickness at other sizes.
        if (h.edge * s * 0.3f < 0.9f) c = hex(0x3a2a14);
        p = c * (1.1f - 0.3f * (dx + dy) * 0.5f);
    });
}

} // namespace

void mosaicReef(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    verticalGradient(cv, 0, H(cv),
                     Gradient{{0, hex(0x4ad8f0)}, {0.35f, hex(0x1a90c8)}, {1, hex(0x0a3a78)}});
    // Rippling surface seen from below.
    cv.shade(0, 0, W(cv), 40, [&](float x, float y, Color& p) {
        VoronoiHit h = voronoi(x / 18, y / 7, seed, 1);
        // The pattern is brightest along the cell borders, and the last factor fades it to nothing
        // at y = 40, where the box ends, so no edge shows.
        float f = smoothstep(0.12f, 0, h.edge) * (1 - y / 40);
        p = p + hex(0xd8ffff) * (f * 0.6f);
    });
    cv.shadeAll([&](float x, float y, Color& p) {
        // The angle is taken around a point 80 units above the canvas at x = 150. Noise that
        // depends on the angle alone is constant along lines from that point, which makes straight
        // rays fanning downwards.
        float a = std::atan2(y + 80, x - 150);
        float ray = fbm1(a * 30, seed + 1, 3);
        // The rays are added to the existing colour and fade to zero at the bottom of the canvas.
        p = p + hex(0xc8f8ff) * (smoothstep(0.55f, 0.8f, ray) * 0.22f * (1 - y / H(cv)));
    });
    // Distant reef silhouettes, then the sandy floor with caustics.
    drawHills(cv, {250, 50, 0.012f, hex(0x2a6a9a), hex(0x1a4a7a), 0.6f, rng.seed()});
    cv.shade(0, 280, W(cv), H(cv), [&](float x, float y, Color& p) {
        // The noise moves the edge of the sand between 285 and 315, so the box starting at 280
        // leaves room for its highest point.
        float edge = 300 - (fbm1(x * 0.02f, seed + 2, 3) - 0.5f) * 30;
        if (y < edge) return;
        VoronoiHit h = voronoi(x / 14, y / 9, seed + 3, 1);
        Color sand = mix(hex(0xc8b07a), hex(0xf0dca0), fbm(x * 0.1f, y * 0.1f, seed + 4, 3));
        p = sand + hex(0xfffff0) * (smoothstep(0.2f, 0, h.edge) * 0.12f);
    });
    // Kelp swaying behind the corals.
    for (int i = 0; i < 9; ++i) {
        float x = rng.range(0, W(cv)), base = rng.range(300, 330), h = rng.range(120, 230);
        std::vector<Vec2> stem;
        for (int k = 0; k <= 20; ++k) {
            float t = k / 20.0f;
            // The sway is multiplied by t, so the root stays fixed while the tip moves by up to
            // 10. Adding i gives each stem a different phase.
            stem.push_back({x + std::sin(t * 5 + i) * 10 * t, base - h * t});
        }
        strokePolyline(cv, stem, 3, hex(0x3a7a2a));
        for (int k = 2; k < 20; k += 2) {
            Vec2 s = stem[static_cast<size_t>(k)];
            // k takes even values, so k % 4 alternates between 2 and 0 and the leaves change
            // sides.
            float side = (k % 4) ? 1.f : -1.f;
            fillEllipse(cv, s.x + side * 6, s.y, 7, 2.5f, hex(0x5aa83a));
        }
    }
    // The calls to below(6) that pick from this array must match its length.
    const Color coralCols[] = {hex(0xff6a5a), hex(0xff9a3a), hex(0xe04ab0),
                               hex(0xffd04a), hex(0xb070ff), hex(0xff5a8a)};
    for (int i = 0; i < 7; ++i)
        brainCoral(cv, rng.range(0, W(cv)), rng.range(305, 345), rng.range(18, 34),
                   rng.range(14, 24), coralCols[rng.below(6)], rng.seed());
    for (int i = 0; i < 4; ++i)
        fanCoral(cv, rng, rng.range(20, 460), rng.range(300, 320), rng.range(45, 70),
                 coralCols[rng.below(6)]);
    for (int i = 0; i < 10; ++i)
        branchCoral(cv, rng, {rng.range(0, W(cv)), rng.range(320, 360)},
                    -kPi / 2 + rng.range(-0.3f, 0.3f), rng.range(14, 22), 4.5f,
                    coralCols[rng.below(6)], 4);
    // Anemones and starfish on the sand.
    for (int i = 0; i < 6; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(330, 358);
        for (int k = 0; k < 14; ++k) {
            // Fourteen tentacles in 13 equal steps run from -pi to 0, which is the upper half
            // circle, including both ends.
            float a = -kPi + k * kPi / 13;
            strokeLine(cv, {x, y}, {x + std::cos(a) * 12, y + std::sin(a) * 12}, 2.2f,
                       hex(0xff8ac8));
        }
        fillEllipse(cv, x, y, 8, 4, hex(0xc84a8a));
    }
    for (int i = 0; i < 5; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(340, 358);
        fillPolygon(cv, starPoints(x, y, 8, 3.5f, 5, rng.range(0, kPi)), hex(0xff7a2a));
    }
    // Fish: a few shoals and single reef fish.
    const Color bodies[] = {hex(0xff7a1a), hex(0x2a5ae8), hex(0xffe03a), hex(0xe8407a)};
    // bodies and marks are read with the same index, so their entries form pairs and both need as
    // many entries as the below(4) that picks k.
    const Color marks[] = {hex(0xffffff), hex(0x1a1a3a), hex(0x2a8ae8), hex(0xfff0a0)};
    for (int i = 0; i < 16; ++i) {
        int k = rng.below(4);
        fish(cv, rng.range(20, 460), rng.range(60, 290), rng.range(7, 13), rng.chance(0.5f),
             bodies[k], marks[k], k % 3);
    }
    // The first shoal faces left and the second right; passing s == 0 keeps the fish in a shoal
    // heading the same way.
    for (int s = 0; s < 2; ++s) {
        float cx = rng.range(80, 400), cy = rng.range(70, 180);
        for (int i = 0; i < 22; ++i)
            fish(cv, cx + rng.range(-50, 50), cy + rng.range(-22, 22), 4, s == 0, hex(0xc8e8f8),
                 hex(0x8ab8d8), 1);
    }
    // Jellyfish drifting in open water, and specks of plankton catching the light.
    for (int i = 0; i < 4; ++i) {
        float x = rng.range(30, 450), y = rng.range(60, 220), r = rng.range(8, 13);
        Color c = hsv(rng.range(0.8f, 0.95f), 0.45f, 1.0f);
        for (int k = 0; k < 6; ++k) {
            std::vector<Vec2> t;
            // The six tentacles start evenly spaced from -0.7r to 0.7r, inside the width of the
            // bell.
            float tx = x - r * 0.7f + k * r * 0.28f;
            for (int j = 0; j <= 8; ++j)
                t.push_back({tx + std::sin(j * 0.9f + k) * 2, y + j * r * 0.28f});
            strokePolyline(cv, t, 0.8f, c, 0.6f);
        }
        // The bell follows the tentacles so that it covers their upper ends.
        cv.shade(x - r, y - r, x + r, y + 1, [&](float px, float py, Color& p) {
            float dx = (px - x) / r, dy = (py - y) / r;
            if (dx * dx + dy * dy > 1 || py > y) return;
            // Opacity rises from 0.55 at the centre to 0.85 at the rim, so the water shows through
            // the middle and the outline stays clear.
            p = mix(p, c * (1.1f - 0.3f * dy * dy), 0.55f + 0.3f * (dx * dx + dy * dy));
        });
    }
    for (int i = 0; i < 400; ++i)
        fillCircle(cv, rng.range(0, W(cv)), rng.range(0, 300), rng.range(0.5f, 1.1f), hex(0xe8ffff),
                   rng.range(0.3f, 0.7f));
    // The turtle has a fixed place and a seed derived directly from the scene's, so it takes
    // nothing from rng.
    seaTurtle(cv, 262, 140, 26, seed + 9);
    for (int i = 0; i < 40; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(20, 300), r = rng.range(1, 3.5f);
        fillRing(cv, x, y, r * 0.7f, r, hex(0xe8ffff), 0.7f);
        // A small highlight up and to the left turns the ring into a bubble.
        fillCircle(cv, x - r * 0.3f, y - r * 0.3f, r * 0.25f, Color{1, 1, 1}, 0.8f);
    }
}

void mosaicCity(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float river = 262;
    verticalGradient(
        cv, 0, river,
        Gradient{
            {0, hex(0x1a1a4a)}, {0.45f, hex(0x5a3a7a)}, {0.8f, hex(0xe86a5a)}, {1, hex(0xffb870)}});
    drawStars(cv, rng, 130, 110, hex(0xffe0c0));
    drawClouds(cv, {-60, 70, 150, 8, 0.5f, hex(0x6a5a9a), hex(0x2a2a5a), 0.5f, rng.seed()});
    drawMoon(cv, 400, 50, 12, hex(0xfff4e0), rng.seed());
    drawClouds(cv, {40, 170, 120, 10, 0.5f, hex(0xff9a8a), hex(0x4a2a6a), 0.7f, rng.seed()});
    // Three depths of towers: hazy far, lit middle, detailed near.
    for (int layer = 0; layer < 3; ++layer) {
        // Haze drops from 0.55 to 0.30 to 0.05 from the far layer to the near one.
        float haze = 0.55f - layer * 0.25f;
        // The loop has no step of its own because x advances by the width of the tower just drawn.
        // Starting at -10 leaves no gap at the left edge.
        for (float x = -10; x < W(cv) + 10;) {
            float w = rng.range(18, 40) - layer * 2;
            // Nearer layers are lowered by 15 each, so the towers behind show above them. The
            // nearest can be as low as 40 - 30 = 10.
            float h = rng.range(40, 130) * (layer == 1 ? 1.1f : 1.0f) - layer * 15;
            float base = river - 2 + layer * 3;
            float top = base - h;
            Color wall = mix(hsv(0.65f + rng.range(-0.08f, 0.08f), 0.35f, 0.28f + 0.06f * layer),
                             hex(0xb06a8a), haze);
            cv.shade(x, top, x + w, base,
                     [&](float px, float, Color& p) { p = wall * (1.08f - 0.25f * (px - x) / w); });
            // The far layer gets no windows, and its towers show as plain hazy shapes.
            if (layer > 0)
                windows(cv, rng, x + 2, top + 3, x + w - 2, base - 4, 5, 6, 0.45f, wall * 0.7f);
            // Roof 0 is a gable, 1 a mast with a red light and 2 a smaller block; 3 leaves the top
            // flat.
            int roof = rng.below(4);
            if (roof == 0)
                fillPolygon(cv, {{x, top}, {x + w * 0.5f, top - w * 0.6f}, {x + w, top}},
                            wall * 0.9f);
            else if (roof == 1) {
                strokeLine(cv, {x + w * 0.5f, top}, {x + w * 0.5f, top - 22}, 1.2f, wall);
                fillCircle(cv, x + w * 0.5f, top - 22, 1.6f, hex(0xff3a3a));
                glow(cv, x + w * 0.5f, top - 22, 8, hex(0xff3a3a), 0.5f);
            } else if (roof == 2) {
                fillRect(cv, x + w * 0.2f, top - 8, x + w * 0.8f, top, wall * 0.85f);
            }
            // The gap can be negative, making neighbours overlap. Towers are at least 14 wide, so
            // x still moves on by at least 10 and the loop ends.
            x += w + rng.range(-4, 4);
        }
    }
    // Bridge across the river with a row of lamps.
    fillRect(cv, 0, river - 8, W(cv), river - 3, hex(0x2a2030));
    // Five spans of 100 starting at -10 reach x = 490 and so cover the full width.
    for (int i = 0; i < 5; ++i) {
        float x0 = i * 100 - 10;
        cv.shade(x0, river - 3, x0 + 100, river + 14, [&](float x, float y, Color& p) {
            float t = (x - x0) / 100 * 2 - 1;
            // The arch is a parabola: its underside is at river - 1 in mid-span and at river + 14
            // at the piers. Filling above it leaves the opening, with 2 units of stone over the
            // crown.
            float arch = river + 14 - 15 * (1 - t * t);
            if (y < arch) p = hex(0x2a2030) * (1 + 0.3f * valueNoise(x, y, 3));
        });
    }
    for (int i = 0; i < 16; ++i) {
        float x = 10 + i * 30;
        strokeLine(cv, {x, river - 8}, {x, river - 18}, 1, hex(0x1a1020));
        fillCircle(cv, x, river - 19, 1.6f, hex(0xfff0b0));
        glow(cv, x, river - 19, 14, hex(0xffc060), 0.4f);
    }
    // The water starts where the arches end, at river + 14, and must be drawn before the boats
    // that float on it.
    drawWater(cv, {river + 14, hex(0x1a1a3a), 0.6f, 0.45f, hex(0xffd090), 0.2f, -1, 0, rng.seed()});
    // Boats with lanterns on the water.
    for (int i = 0; i < 4; ++i) {
        // Size grows with y so that lower boats look nearer: s is 9.2 at y = 300 and 14.6 at y =
        // 345.
        float x = rng.range(30, 450), y = rng.range(300, 345), s = 8 + (y - 290) * 0.12f;
        fillPolygon(
            cv,
            {{x - s * 1.5f, y - s * 0.4f}, {x + s * 1.5f, y - s * 0.4f}, {x + s, y}, {x - s, y}},
            hex(0x3a2a2a));
        fillRect(cv, x - s * 0.6f, y - s * 0.9f, x + s * 0.5f, y - s * 0.4f, hex(0x5a3a4a));
        fillRect(cv, x - s * 0.4f, y - s * 0.8f, x + s * 0.3f, y - s * 0.55f, hex(0xffd080));
        glow(cv, x, y - s * 0.7f, s * 3, hex(0xffb060), 0.35f);
    }
}

void mosaicGarden(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    float horizon = 150;
    verticalGradient(cv, 0, horizon, Gradient{{0, hex(0x4a9ae8)}, {1, hex(0xc8ecf8)}});
    drawClouds(cv, {-60, 150, 150, 9, 0.55f, hex(0xf8fbff), hex(0xa8c8e8), 0.4f, rng.seed()});
    drawClouds(cv, {-20, 120, 60, 20, 0.5f, hex(0xffffff), hex(0xa0b8d8), 0.9f, rng.seed()});
    // Clipped hedge wall and trees beyond the garden.
    for (int i = 0; i < 12; ++i)
        roundTree(cv, i * 44 + rng.range(-10, 10), horizon + 4, rng.range(50, 80), hex(0x3a7a3a),
                  hex(0x4a3322), rng.seed());
    // The hedge follows the trees and covers their feet, which stand at horizon + 4, inside its
    // strip.
    cv.shade(0, horizon - 12, W(cv), horizon + 10, [&](float x, float y, Color& p) {
        float n = valueNoise(x * 0.5f, y * 0.5f, seed + 1);
        float clumps = fbm(x * 0.08f, y * 0.15f, seed + 5, 3);
        float c = clamp01(n * 0.4f + clumps * 0.8f - 0.1f + (horizon - y) * 0.02f);
        p = mix(hex(0x1a401a), hex(0x4a8a32), c);
    });
    // Lawn and gravel in perspective around a fountain at the vanishing point.
    const float vx = 240;
    // Starting 10 below the horizon keeps d at 10 or more, so the divisions by d below are safe
    // from zero.
    cv.shade(0, horizon + 10, W(cv), H(cv), [&](float x, float y, Color& p) {
        float d = y - horizon;
        float u = (x - vx) / d; // constant along lines running to the vanishing point
        // z shrinks from 10 at the far edge to about 0.48 at the bottom, so the stripes across the
        // lawn widen towards the viewer.
        float z = 100 / d;
        float stripes =
            (std::sin(z * 30) > 0 ? 1.05f : 0.95f) * (std::sin(u * 5) > 0 ? 1.05f : 0.95f);
        Color lawn = hex(0x5aa83a) * stripes * (0.9f + 0.2f * fbm(x * 0.05f, y * 0.1f, seed, 3));
        Color c = lawn;
        // Using the absolute value mirrors the layout: gravel up to 0.35, lawn to 0.55, flower
        // beds to 2.2, then lawn again. In perspective the path's half-width grows from 3.5 at d =
        // 10 to 73.5 at d = 210.
        float au = std::fabs(u);
        if (au < 0.35f) {
            c = mix(hex(0xc8b48a), hex(0xe8dcc0), valueNoise(x * 1.3f, y * 1.3f, seed + 2));
        } else if (au > 0.55f && au < 2.2f) {
            // Flower beds: rows of blooms in bands of colour, blooms growing towards us.
            int band = static_cast<int>(std::floor(au * 2.2f));
            // The half turn of hue on the left gives the two sides contrasting colours in the same
            // band.
            float hue = std::fmod(band * 0.17f + (u < 0 ? 0.5f : 0.0f), 1.0f);
            // Bloom size follows the distance, from 0.85 units at d = 10 to 7.85 at the bottom
            // edge.
            float cell = 0.5f + d * 0.035f;
            VoronoiHit h = voronoi(x / cell, y / (cell * 0.7f), seed + 3, 1);
            // The shift comes from the cell id, so one bloom keeps a single hue that differs
            // slightly from its neighbours'.
            float shift = (hashFloat(static_cast<int>(h.id), 0, seed) - 0.5f) * 0.08f;
            if (h.d1 < 0.38f) {
                c = hsv(hue + shift, 0.8f, 0.95f - h.d1);
                if (h.d1 < 0.1f) c = hex(0xfff0a0);
            } else {
                c = hex(0x2a5a1a) * (0.7f + 0.5f * fbm(x * 0.3f, y * 0.3f, seed + 4, 2));
            }
            // The first 8% of each band is painted dark, which draws a border between the colours.
            if (fract(au * 2.2f) < 0.08f) c = hex(0x2a4a1a);
        }
        p = c;
    });
    // Rose bushes dotted over the open lawn.
    for (int i = 0; i < 26; ++i) {
        float y = rng.range(horizon + 14, 250);
        float d = y - horizon;
        float side = rng.chance(0.5f) ? -1.f : 1.f;
        // The offset of at least 2.4d lies beyond the beds, which end at 2.2d, so the bushes stand
        // on open lawn. Those that fall well outside the canvas are skipped.
        float x = vx + side * d * rng.range(2.4f, 6.0f);
        if (x < -10 || x > W(cv) + 10) continue;
        float r = 2 + d * 0.09f;
        fillEllipse(cv, x, y, r * 1.3f, r * 0.35f, hex(0x2a5a1a), 0.6f);
        roundTree(cv, x, y, r * 2.2f, hex(0x3a7a2a), hex(0x3a2a1a), rng.seed());
        Color rose = hsv(rng.chance(0.5f) ? 0.95f : 0.02f + rng.range(0, 0.1f), 0.7f, 1.0f);
        for (int k = 0; k < 8; ++k)
            fillCircle(cv, x + rng.range(-r, r), y - r * rng.range(0.6f, 1.6f), r * 0.18f + 0.4f,
                       rose);
    }
    // Topiary cones along the path.
    for (int i = 0; i < 5; ++i) {
        // The distances are 30, 52, 98, 168 and 262, so the gaps widen towards the viewer and
        // nearer cones are painted over farther ones. The last pair stands below the bottom edge,
        // with its upper part in view.
        float d = 30 + i * i * 12.0f + i * 10;
        float y = horizon + d, s = d * 0.3f;
        for (int side = -1; side <= 1; side += 2) {
            // 0.45d puts the cones on the strip of lawn between the path at 0.35 and the beds at
            // 0.55.
            float x = vx + side * 0.45f * d;
            fillRect(cv, x - s * 0.08f, y - s * 0.3f, x + s * 0.08f, y, hex(0x5a3a22));
            cv.shade(x - s * 0.4f, y - s * 1.6f, x + s * 0.4f, y - s * 0.25f,
                     [&](float px, float py, Color& p) {
                         float t = (py - (y - s * 1.6f)) / (s * 1.35f);
                         // t goes from 0 at the tip to 1 at the foot, so the width grows in a
                         // straight line into a cone.
                         float half = s * 0.38f * t;
                         if (std::fabs(px - x) > half) return;
                         float leaf = valueNoise(px * 0.8f, py * 0.8f, seed + 7);
                         // The lower limit on half avoids dividing by zero at the tip.
                         float lit = clamp01(0.55f - 0.45f * (px - x) / std::max(half, 0.1f));
                         p = mix(hex(0x1f4a1a), hex(0x6aaa3a), lit * (0.7f + 0.4f * leaf));
                     });
        }
    }
    // Fountain.
    float fy = horizon + 38;
    fillEllipse(cv, vx, fy, 46, 9, hex(0xb8b0a0));
    fillEllipse(cv, vx, fy - 1, 40, 6.5f, hex(0x5ab8e0));
    fillRect(cv, vx - 4, fy - 28, vx + 4, fy - 2, hex(0xc8c0b0));
    fillEllipse(cv, vx, fy - 28, 16, 3.5f, hex(0xc8c0b0));
    // Twelve jets leave at 30-degree steps. They spread 34 units sideways but shift by only 5
    // vertically, so the ring looks seen at a low angle.
    for (int k = 0; k < 12; ++k) {
        float a = k * kPi / 6;
        std::vector<Vec2> jet;
        for (int i = 0; i <= 10; ++i) {
            float t = i / 10.0f;
            // Height combines a sine that lifts the jet with a squared term that pulls it down: it
            // starts at fy - 30 and is near fy - 44 halfway, before the sideways tilt.
            jet.push_back({vx + std::cos(a) * 34 * t, fy - 30 - 22 * std::sin(t * kPi * 0.8f) +
                                                          std::sin(a) * 5 * t + 26 * t * t});
        }
        strokePolyline(cv, jet, 1.1f, hex(0xe8f8ff), 0.8f);
    }
    glow(cv, vx, fy - 40, 30, hex(0xffffff), 0.25f);
    // Large blooms at the front edge.
    flowers(cv, rng, 330, 358, 70,
            {hex(0xe8302a), hex(0xffffff), hex(0xffd23a), hex(0xb060e0), hex(0xff7ab0)}, 3.2f);
    for (int i = 0; i < 18; ++i) {
        float x = rng.range(0, W(cv)), y = rng.range(320, 356);
        Color c = hsv(rng.uniform(), 0.75f, 0.95f);
        // The stem runs 20 units down from the bloom and is drawn first, so the petals cover its
        // top.
        strokeLine(cv, {x, y}, {x, y + 20}, 1.5f, hex(0x3a7a2a));
        fillPolygon(cv,
                    {{x - 5, y - 6},
                     {x - 2.5f, y - 2},
                     {x, y - 7},
                     {x + 2.5f, y - 2},
                     {x + 5, y - 6},
                     {x + 4, y + 2},
                     {x - 4, y + 2}},
                    c);
    }
}
