// Ornamental pictures for the logic boards: leaded glass, a mandala and a circuit board.

#include "scenery.h"
#include "scenes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float W(const Canvas& cv) {
    return static_cast<float>(cv.width());
}
float H(const Canvas& cv) {
    return static_cast<float>(cv.height());
}

// The window's design: concentric zones around a blossom, each zone its own family of colours.
int glassRegion(float x, float y) {
    // The result indexes zones in logicGlass, so the two must change together. The centre is fixed
    // at (240, 180), and each test relies on the earlier ones having returned for smaller radii.
    float dx = x - 240, dy = y - 180;
    float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    if (r < 26) return 0;
    // |cos 4a| has eight peaks, so the blossom's edge swings between 70 and 98 pixels, with a tip
    // at every 45 degrees.
    float petal = 70 + 28 * std::fabs(std::cos(4 * a));
    // Adding 0.5 centres the sectors on the petal tips, and % 8 joins sector 8 to sector 0 across
    // the seam at a = -pi and pi. For a = 0 the floor of 4.5 is 4, giving region 1; the next petal
    // gives 2.
    if (r < petal) return 1 + static_cast<int>(std::floor((a + kPi) / (kPi / 4) + 0.5f)) % 8 % 2;
    if (r < 128) return 3;
    if (r < 140) return 4;
    return 5 + static_cast<int>(std::floor((a + kPi) / (kPi / 6))) % 2;
}

} // namespace

// Two layers of lead are combined: outlines where glassRegion changes, and finer joints between
// the Voronoi panes inside a region. Pixels on neither become glass, tinted per pane and lit from
// one fixed spot.
void logicGlass(Canvas& cv, uint32_t seed) {
    struct Zone {
        float hue, hueSpread, sat, val, cell;
    };
    const Zone zones[] = {
        {0.13f, 0.03f, 0.85f, 1.0f, 9},  {0.97f, 0.05f, 0.85f, 0.85f, 16},
        {0.85f, 0.05f, 0.7f, 0.8f, 16},  {0.33f, 0.08f, 0.75f, 0.7f, 18},
        {0.1f, 0.04f, 0.9f, 0.95f, 7},   {0.6f, 0.1f, 0.75f, 0.75f, 24},
        {0.55f, 0.12f, 0.6f, 0.85f, 22},
    };
    const float lead = 1.3f;
    cv.shadeAll([&](float x, float y, Color& p) {
        int region = glassRegion(x, y);
        bool border = false;
        // Samples the region at eight points 1.3 pixels away; one that differs puts this pixel
        // under the outline, and the loop ends there.
        for (int k = 0; k < 8 && !border; ++k) {
            float a = k * kPi / 4;
            border = glassRegion(x + lead * std::cos(a), y + lead * std::sin(a)) != region;
        }
        const Zone& z = zones[region];
        // Coordinates are divided by the cell size for the lookup, so the edge distance must be
        // multiplied by it to be in pixels again. The seed shift per region gives neighbouring
        // regions different pane layouts.
        VoronoiHit h =
            voronoi(x / z.cell, y / z.cell, seed + static_cast<uint32_t>(region) * 7, 0.9f);
        float edge = h.edge * z.cell;
        if (border || edge < lead * 0.9f) {
            // Lead came, rounded so it catches a little light along its centre.
            float t = border ? 0.5f : edge / (lead * 0.9f);
            // The factor peaks at 1.6 for t = 0.5 and drops to 1 at t = 0 and t = 1. Outline
            // pixels use 0.5 throughout, so they are evenly bright.
            p = hex(0x2a2a2e) * (1.0f + 0.6f * (1 - std::fabs(t * 2 - 1)));
            return;
        }
        // Hashes of the pane id keep hue and brightness constant across a pane. With a hash from 0
        // to 1 the first zone's hue stays within 0.13 plus or minus 0.03.
        float jitter = hashFloat(static_cast<int>(h.id), 0, seed) - 0.5f;
        float hue = z.hue + jitter * z.hueSpread * 2;
        float val = z.val * (0.8f + 0.35f * hashFloat(static_cast<int>(h.id), 1, seed));
        // Blown glass is never even: streaks, seeds and a glow from the light behind.
        float streak = fbm(x * 0.05f + y * 0.02f, y * 0.2f, seed + 11, 4);
        float bubbles = valueNoise(x * 0.9f, y * 0.9f, seed + 12);
        // Brightest at (300, 100) with 1.2, fading towards 0.75; 260 pixels away it is about 0.92.
        float light = 0.75f + 0.45f * std::exp(-std::hypot(x - 300, y - 100) / 260);
        Color c = hsv(hue, z.sat * (0.85f + 0.3f * streak), val * light * (0.85f + 0.3f * streak));
        c = c * (1 - 0.18f * smoothstep(lead * 3, lead, edge));
        if (bubbles > 0.93f) c = c * 1.2f;
        p = c;
    });
}

// Each pixel is turned into polar form, matched to one ring, and drawn from two local coordinates:
// t across the ring and s along one repeat of its motif. The corner ornaments come after shadeAll
// because they are painted over its result.
void logicMandala(Canvas& cv, uint32_t seed) {
    const float cx = 240, cy = 180;
    struct Ring {
        float r0, r1;
        int motif, count;
        float hue;
    };
    // Each ring starts where the previous one ends, and the test is half-open, so a radius matches
    // at most one entry. Keep the radii contiguous, or background shows in the gap.
    const Ring rings[] = {
        {0, 14, 1, 6, 0.12f},     {14, 34, 0, 8, 0.95f},    {34, 46, 2, 24, 0.55f},
        {46, 76, 0, 12, 0.08f},   {76, 88, 3, 36, 0.45f},   {88, 120, 0, 16, 0.82f},
        {120, 134, 2, 40, 0.15f}, {134, 168, 4, 20, 0.5f},  {168, 182, 3, 60, 0.02f},
        {182, 226, 0, 24, 0.7f},  {226, 240, 2, 64, 0.12f}, {240, 300, 5, 32, 0.58f},
    };
    const float line = 1.1f;
    cv.shadeAll([&](float x, float y, Color& p) {
        float dx = x - cx, dy = y - cy;
        float r = std::hypot(dx, dy), a = std::atan2(dy, dx) + kPi;
        // Background: a deep indigo ground with a faint lattice of dots.
        float gx = fract(x / 20) - 0.5f, gy = fract(y / 20) - 0.5f;
        Color bg = mix(hex(0x1a1446), hex(0x2a1a5a), fbm(x * 0.01f, y * 0.01f, seed, 3));
        if (std::hypot(gx, gy) < 0.12f) bg = hex(0xd8a84a);
        Color c = bg;
        for (const Ring& ring : rings) {
            if (r < ring.r0 || r >= ring.r1) continue;
            float t = (r - ring.r0) / (ring.r1 - ring.r0);
            float width = ring.r1 - ring.r0;
            // Counts repeats around the circle. A whole number for count makes the pattern close
            // at the seam, where a jumps from 2 pi to 0.
            float seg = a / (2 * kPi) * ring.count;
            float s = fract(seg) - 0.5f; // -0.5..0.5 across one repeat
            Color fill = hsv(ring.hue, 0.75f, 0.95f);
            Color deep = hsv(ring.hue + 0.04f, 0.85f, 0.45f);
            Color ground = hsv(ring.hue + 0.5f, 0.5f, 0.25f);
            // Multiplying s by arc gives pixels, which keeps beads and drops round at any radius.
            // At r = 60 with 12 repeats, arc is about 31 pixels.
            float arc = r * 2 * kPi / ring.count; // repeat length along the ring in pixels
            switch (ring.motif) {
            case 0: { // petals with a midrib
                // Height of the petal as a share of the ring: 1 in the middle of a repeat, 0 at
                // its sides. At s = 0.25 it is about 0.67, so in the ring from 46 to 76 the petal
                // ends near radius 66.
                float shape = 1 - std::pow(std::fabs(s) * 2, 1.6f);
                float d = (shape - t) * width;
                if (d > 0) {
                    c = mix(deep, fill, shape * (1 - t * 0.6f));
                    if (std::fabs(s) * arc < line * 0.8f && t < 0.8f) c = deep * 0.7f;
                    // Tested last so that the outline also covers the end of the midrib.
                    if (d < line) c = hex(0x1a1020);
                } else {
                    c = ground;
                    if (std::hypot(s * arc, (t - 0.85f) * width) < width * 0.08f)
                        c = hsv(ring.hue + 0.3f, 0.6f, 1.0f);
                }
                break;
            }
            case 1: // centre jewel
                c = mix(hsv(ring.hue, 0.6f, 1.0f), hsv(ring.hue + 0.05f, 0.9f, 0.6f), t);
                break;
            case 2: { // beads
                float d = std::hypot(s * arc, (t - 0.5f) * width);
                c = d < width * 0.38f ? mix(fill, Color{1, 1, 1}, 0.3f * (1 - d / width)) : ground;
                // Drawn after the fill so that it covers both sides of the bead's rim.
                if (std::fabs(d - width * 0.38f) < line * 0.6f) c = hex(0x1a1020);
                break;
            }
            case 3: { // zigzag band
                float zig = std::fabs(s) * 2;
                c = t < zig ? fill : deep;
                if (std::fabs(t - zig) * width < line * 0.7f) c = hex(0x1a1020);
                break;
            }
            case 4: { // pointed arches with inner drops
                // The square root makes the sides curve inwards to a sharp tip: at s = 0.125 the
                // height has already dropped to 0.5.
                float arch = 1 - std::sqrt(std::fabs(s) * 2);
                if (t < arch * 0.95f) {
                    c = mix(fill, deep, t);
                    float drop = std::hypot(s * arc, (t - 0.35f) * width);
                    if (drop < width * 0.14f) c = hsv(ring.hue + 0.5f, 0.8f, 0.9f);
                } else {
                    c = ground;
                }
                if (std::fabs(t - arch * 0.95f) * width < line) c = hex(0x1a1020);
                break;
            }
            default: { // outer sun rays fading into the ground
                float ray = 1 - std::fabs(s) * 2;
                // Odd rays get a length of 0.72 and even ones 1. The alternation meets cleanly at
                // the seam because this ring has an even count, 32.
                float len = 0.3f + 0.7f * (static_cast<int>(std::floor(seg)) % 2 ? 0.6f : 1.0f);
                if (t < ray * len) c = mix(fill, bg, t / std::max(0.01f, len));
                break;
            }
            }
            // Fine gold circle at each ring edge.
            if (std::min(r - ring.r0, ring.r1 - r) < line * 0.8f) c = hex(0xe8c060);
            break;
        }
        float grain = valueNoise(x * 0.8f, y * 0.8f, seed + 2);
        p = c * (0.93f + 0.1f * grain);
    });
    // Corner ornaments so the edges of the picture carry detail too.
    for (int i = 0; i < 4; ++i) {
        // The two bits of i choose right and bottom. The shapes are centred on the corners
        // themselves, so a quarter of each falls inside the picture.
        float x = (i % 2) ? W(cv) : 0, y = (i / 2) ? H(cv) : 0;
        for (int k = 0; k < 4; ++k) {
            fillRing(cv, x, y, 20 + k * 14, 24 + k * 14, hsv(0.1f + k * 0.22f, 0.7f, 0.9f));
        }
        fillCircle(cv, x, y, 16, hex(0xe8c060));
        fillPolygon(cv, starPoints(x, y, 14, 6, 8, 0), hex(0xc8343a));
    }
}

namespace {

// Occupancy map shared by chip placement, trace routing and the vias. free also rejects cells
// outside the grid, so a caller can test any neighbour before writing to used, which has no bounds
// check of its own.
struct Board {
    static constexpr int kCols = 60, kRows = 45; // routing grid of 8-pixel cells
    bool used[kRows][kCols] = {};
    bool free(int c, int r) const {
        return c >= 0 && r >= 0 && c < kCols && r < kRows && !used[r][c];
    }
};

} // namespace

// Paints in layers: board, traces, chips, small parts, vias, mounting holes, with later layers
// covering earlier ones. Chips reserve their cells before routing but are painted after it. A
// single Rng feeds all random choices, so adding, removing or reordering a draw changes everything
// that follows for the same seed.
void logicCircuit(Canvas& cv, uint32_t seed) {
    Rng rng(seed);
    const float cell = 8;
    cv.shadeAll([&](float x, float y, Color& p) {
        float n = fbm(x * 0.01f, y * 0.01f, seed, 4);
        float weave = valueNoise(x * 0.9f, y * 0.9f, seed + 1);
        Color board = mix(hex(0x0f5a3a), hex(0x1f7a5a), n);
        board = mix(board, hex(0x1a4a6a), smoothstep(0.3f, 0.9f, x / W(cv)) * 0.5f);
        board = board * (0.95f + 0.08f * weave);
        // Copper pours under the solder mask show as a faint cross-hatch.
        float pour = fbm(x * 0.012f, y * 0.012f, seed + 2, 3);
        // Values between 0.55 and 0.57 fall on the rim of a pour and get an extra 1.3, which
        // outlines the area.
        if (pour > 0.55f) {
            float hatch = std::min(fract((x + y) / 4), fract((x - y) / 4));
            board = board * (hatch < 0.25f ? 1.18f : 1.05f);
            if (smoothstep(0.55f, 0.57f, pour) < 1) board = board * 1.3f;
        }
        p = board;
    });
    Board b;
    // Chips first; traces then grow out from their pins.
    struct Chip {
        int c, r, w, h;
    };
    std::vector<Chip> chips;
    // The cap on tries ends the loop even when the board has no room for nine chips.
    for (int tries = 0; tries < 60 && chips.size() < 9; ++tries) {
        // Braces guarantee that the four draws happen from left to right; as ordinary function
        // arguments their order would be unspecified.
        Chip ch{rng.below(52) + 2, rng.below(38) + 2, 3 + rng.below(5), 3 + rng.below(4)};
        if (ch.c + ch.w >= Board::kCols - 2 || ch.r + ch.h >= Board::kRows - 2) continue;
        bool ok = true;
        // The check looks two cells around the chip, while the marking below reserves one. This
        // keeps a free lane between chips: one in columns 10 to 14 reserves 9 to 15, the next can
        // start at 18 and reserves from 17, and column 16 stays open.
        for (int r = ch.r - 2; r <= ch.r + ch.h + 1 && ok; ++r)
            for (int c = ch.c - 2; c <= ch.c + ch.w + 1 && ok; ++c)
                ok = b.free(c, r);
        if (!ok) continue;
        for (int r = ch.r - 1; r <= ch.r + ch.h; ++r)
            for (int c = ch.c - 1; c <= ch.c + ch.w; ++c)
                b.used[r][c] = true;
        chips.push_back(ch);
    }
    struct Start {
        int c, r, dc, dr;
    };
    std::vector<Start> starts;
    for (const Chip& ch : chips) {
        for (int c = ch.c; c < ch.c + ch.w; ++c) {
            // Traces begin two cells out, just past the reserved margin in which the pins are
            // drawn, and head away from the chip. Starting one cell closer would fail the free
            // test.
            starts.push_back({c, ch.r - 2, 0, -1});
            starts.push_back({c, ch.r + ch.h + 1, 0, 1});
        }
        for (int r = ch.r; r < ch.r + ch.h; ++r) {
            starts.push_back({ch.c - 2, r, -1, 0});
            starts.push_back({ch.c + ch.w + 1, r, 1, 0});
        }
    }
    // Extra starts with a random direction per axis. Those that come out as (0, 0) or land on an
    // occupied cell are skipped below.
    for (int i = 0; i < 90; ++i)
        starts.push_back(
            {rng.below(Board::kCols), rng.below(Board::kRows), 1 - rng.below(3), 1 - rng.below(3)});
    const Color copper = hex(0xd8a848), tin = hex(0xe8e4d8);
    for (Start s : starts) {
        // Tested at the moment of use, since an earlier trace may have taken the cell after the
        // list was built.
        if (!b.free(s.c, s.r) || (s.dc == 0 && s.dr == 0)) continue;
        std::vector<Vec2> path;
        int c = s.c, r = s.r, dc = s.dc, dr = s.dr;
        int len = 4 + rng.below(26);
        path.push_back({(c + 0.5f) * cell, (r + 0.5f) * cell});
        b.used[r][c] = true;
        for (int k = 0; k < len; ++k) {
            if (rng.chance(0.18f)) {
                // Turn by 45 degrees, as routers do.
                int turn = rng.chance(0.5f) ? 1 : -1;
                // Rotates by 45 degrees, which also lengthens the vector; clamping brings it back
                // to a step of one cell. With turn = 1, (1, 0) becomes (1, 1), and (1, 1) becomes
                // (0, 2), clamped to (0, 1).
                int ndc = dc - turn * dr, ndr = dr + turn * dc;
                dc = std::clamp(ndc, -1, 1);
                dr = std::clamp(ndr, -1, 1);
                if (dc == 0 && dr == 0) dc = 1;
            }
            // A blocked trace ends where it is rather than looking for a way round. Marking each
            // cell as it is entered also stops a trace from re-entering its own path.
            if (!b.free(c + dc, r + dr)) break;
            c += dc;
            r += dr;
            b.used[r][c] = true;
            path.push_back({(c + 0.5f) * cell, (r + 0.5f) * cell});
        }
        // A start that could not move has no line to draw, but its cell stays marked as used.
        if (path.size() < 2) continue;
        float width = rng.chance(0.2f) ? 3.2f : 2.0f;
        // Three strokes along the same path: a wider dark edge, the copper, and a thin highlight
        // on top. The pads follow so that they cover the line ends.
        strokePolyline(cv, path, width + 1.2f, hex(0x0a3a26), 0.6f);
        strokePolyline(cv, path, width, copper);
        strokePolyline(cv, path, width * 0.35f, hex(0xf8d888), 0.5f);
        for (const Vec2& end : {path.front(), path.back()}) {
            fillCircle(cv, end.x, end.y, width + 1.4f, tin);
            fillCircle(cv, end.x, end.y, width * 0.5f, hex(0x1a1a1a));
        }
    }
    for (const Chip& ch : chips) {
        float x0 = ch.c * cell, y0 = ch.r * cell, x1 = (ch.c + ch.w) * cell,
              y1 = (ch.r + ch.h) * cell;
        for (int c = ch.c; c < ch.c + ch.w; ++c) {
            float px = (c + 0.5f) * cell;
            // Pins are 7 pixels long and fit in the one-cell margin of 8 pixels, centred on the
            // column where a trace may start.
            fillRect(cv, px - 1.6f, y0 - 7, px + 1.6f, y0, tin);
            fillRect(cv, px - 1.6f, y1, px + 1.6f, y1 + 7, tin);
        }
        for (int r = ch.r; r < ch.r + ch.h; ++r) {
            float py = (r + 0.5f) * cell;
            fillRect(cv, x0 - 7, py - 1.6f, x0, py + 1.6f, tin);
            fillRect(cv, x1, py - 1.6f, x1 + 7, py + 1.6f, tin);
        }
        cv.shade(x0, y0, x1, y1, [&](float x, float y, Color& p) {
            // Runs from 0 at the top left corner to 1 at the bottom right, so the package darkens
            // diagonally.
            float t = ((x - x0) + (y - y0)) / ((x1 - x0) + (y1 - y0));
            p = mix(hex(0x3a3a44), hex(0x15151a), t) * (0.95f + 0.1f * valueNoise(x, y, 9));
        });
        fillCircle(cv, x0 + 5, y0 + 5, 2, hex(0x55555f));
        fillRect(cv, x0 - 3, y0 - 3, x1 + 3, y0 - 2.2f, Color{1, 1, 1}, 0.7f);
    }
    // Small parts: resistors with colour bands, capacitors and glowing LEDs.
    const Color bands[] = {hex(0xc83a2a), hex(0xe8a83a), hex(0x3a6ac8),
                           hex(0x6a3a1a), hex(0x2a9a4a), hex(0x8a4ac8)};
    // These are placed freely without consulting the Board, so they may lie over traces and chips.
    for (int i = 0; i < 70; ++i) {
        float x = rng.range(10, W(cv) - 10), y = rng.range(10, H(cv) - 10);
        int kind = rng.below(3);
        if (kind == 0) {
            bool vertical = rng.chance(0.5f);
            float hw = vertical ? 2.5f : 7, hh = vertical ? 7 : 2.5f;
            // The tin rectangle extends 3 pixels past both ends of the body; the body is painted
            // over its middle, leaving the two leads visible.
            fillRect(cv, x - hw - (vertical ? 0 : 3), y - hh - (vertical ? 3 : 0),
                     x + hw + (vertical ? 0 : 3), y + hh + (vertical ? 3 : 0), tin);
            fillRect(cv, x - hw, y - hh, x + hw, y + hh, hex(0xd8c49a));
            for (int k = 0; k < 3; ++k) {
                // Bands start at -3.5, -0.5 and 2.5 and are 1.4 wide, so they stay well inside the
                // body's half-length of 7.
                float o = -3.5f + k * 3;
                Color bc = bands[rng.below(6)];
                if (vertical)
                    fillRect(cv, x - hw, y + o, x + hw, y + o + 1.4f, bc);
                else
                    fillRect(cv, x + o, y - hh, x + o + 1.4f, y + hh, bc);
            }
        } else if (kind == 1) {
            fillCircle(cv, x, y, 6, hex(0x2a4a9a));
            fillCircle(cv, x - 1.5f, y - 1.5f, 3.5f, hex(0x4a6aba));
            fillRing(cv, x, y, 6, 7, Color{1, 1, 1}, 0.7f);
        } else {
            Color led = hsv(rng.uniform(), 0.85f, 1.0f);
            glow(cv, x, y, 16, led, 0.5f);
            fillCircle(cv, x, y, 3.2f, led);
            fillCircle(cv, x - 1, y - 1, 1.2f, Color{1, 1, 1}, 0.8f);
        }
    }
    // Stitching vias wherever the routing left the board bare.
    for (int r = 0; r < Board::kRows; ++r) {
        for (int c = 0; c < Board::kCols; ++c) {
            // Free cells on every third diagonal qualify, and about a third of those get a via.
            // The random draw comes last, so cells that fail the other tests use none.
            if (b.used[r][c] || (r + c) % 3 || !rng.chance(0.35f)) continue;
            float x = (c + 0.5f) * cell, y = (r + 0.5f) * cell;
            fillCircle(cv, x, y, 1.8f, tin, 0.9f);
            fillCircle(cv, x, y, 0.8f, hex(0x102018));
        }
    }
    // Mounting holes in the corners.
    for (int i = 0; i < 4; ++i) {
        // Painted last, so the holes stay whole whatever lies in the corners.
        float x = (i % 2) ? W(cv) - 14 : 14, y = (i / 2) ? H(cv) - 14 : 14;
        fillCircle(cv, x, y, 8, tin);
        fillCircle(cv, x, y, 5, hex(0x101010));
    }
}
