// Repeating geometric patterns for the logic boards. Colour drifts slowly across each picture so
// that neighbouring pieces of an otherwise regular pattern can still be told apart.

#include "scenery.h"
#include "scenes.h"

#include <array>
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

// Distance from (u, v) to a square of half-size s rotated by 45 degrees or not.
float squareDist(float u, float v, float s, bool diamond) {
    // Negative inside, zero on the outline, positive outside. The factor 1/sqrt(2) puts the
    // diamond's flat sides at distance s from the centre, so its tips reach further: with s = 0.5
    // they sit at about 0.707 on the axes.
    if (diamond) return (std::fabs(u) + std::fabs(v)) * 0.70710678f - s;
    return std::max(std::fabs(u), std::fabs(v)) - s;
}

} // namespace

// Every pixel is worked out on its own: tile index, position inside the tile, grout or one of four
// designs, then glaze shading. What must stay constant over a tile is sampled from tx, ty; what
// should run on across tiles is sampled from x, y.
void logicTiles(Canvas& cv, uint32_t seed) {
    const float tile = 40;
    // A slow hue field picks each tile's palette; designs alternate in a checkerboard.
    cv.shadeAll([&](float x, float y, Color& p) {
        int tx = static_cast<int>(x / tile), ty = static_cast<int>(y / tile);
        float u = (x - (tx + 0.5f) * tile) / (tile * 0.5f);
        float v = (y - (ty + 0.5f) * tile) / (tile * 0.5f);
        float grout = std::max(std::fabs(u), std::fabs(v));
        // u and v run from -1 to 1 over 40 pixels, so the last 0.05 is one pixel on each side of a
        // tile and the joint between two tiles is two pixels wide.
        if (grout > 0.95f) {
            p = hex(0xe8e0cc) * (0.85f + 0.15f * valueNoise(x * 0.8f, y * 0.8f, seed));
            return;
        }
        // This reduces to 0.05 + fbm. The small step of 0.18 per tile keeps adjacent tiles close
        // in hue.
        float hue = 0.55f + 0.5f * (fbm(tx * 0.18f, ty * 0.18f, seed, 3) - 0.5f) * 2.0f;
        Color glaze = hsv(hue, 0.75f, 0.62f);
        Color accent = hsv(hue + 0.45f, 0.7f, 0.92f);
        Color cream = hex(0xf4ecd8);
        Color dark = hsv(hue + 0.05f, 0.8f, 0.28f);
        // The first term alternates tile by tile, the second by blocks of 2x2 tiles, so the layout
        // repeats every four tiles. Tile (2, 1) gives 3 % 2 + (1 % 2) * 2 = 3.
        int design = (tx + ty) % 2 + ((tx / 2 + ty / 2) % 2) * 2;
        float au = std::fabs(u), av = std::fabs(v);
        float r = std::hypot(u, v);
        Color c = cream;
        if (design == 0) {
            // Eight-pointed star from two overlapping squares, ringed by quarter circles.
            float star = std::min(squareDist(u, v, 0.5f, false), squareDist(u, v, 0.5f, true));
            // Folding the quadrants with au and av makes this the distance to the nearest tile
            // corner.
            float corner = std::hypot(1 - au, 1 - av);
            if (star < 0)
                c = star > -0.08f ? dark : (r < 0.22f ? accent : glaze);
            else if (corner < 0.45f)
                c = corner > 0.37f ? dark : accent;
            else if (std::fabs(star - 0.12f) < 0.03f)
                c = glaze;
        } else if (design == 1) {
            // Quatrefoil of four lobes.
            float lobe = 1e9f;
            // The lobe centres lie 0.38 out along the axes and the radius is also 0.38, so all
            // four circles pass through the tile centre. The dark dot below covers that meeting
            // point.
            for (int k = 0; k < 4; ++k) {
                float a = k * kPi * 0.5f;
                lobe = std::min(lobe, std::hypot(u - 0.38f * std::cos(a), v - 0.38f * std::sin(a)));
            }
            if (lobe < 0.38f)
                c = lobe > 0.31f ? dark : mix(glaze, accent, smoothstep(0.3f, 0, lobe));
            else if (squareDist(u, v, 0.86f, true) > 0)
                c = glaze;
            if (r < 0.14f) c = dark;
        } else if (design == 2) {
            // Concentric diamond and rosette.
            float d = squareDist(u, v, 0.75f, true);
            if (d < 0 && d > -0.1f)
                c = dark;
            else if (d < -0.1f) {
                // |cos 2a| peaks on the four half-axes and vanishes on the diagonals. With the
                // 0.05 cut-off the petals reach r = 0.5 on the axes and 0.05 between them.
                float petals = r - 0.45f * std::fabs(std::cos(2 * std::atan2(v, u)));
                c = petals < 0.05f ? accent : glaze;
                if (std::fabs(petals - 0.05f) < 0.04f) c = dark;
            } else if (au > 0.7f && av > 0.7f)
                c = accent;
        } else {
            // Cross with bands to the edges, meeting the neighbours' bands.
            if (std::min(au, av) < 0.18f) c = glaze;
            if (std::min(au, av) < 0.08f) c = accent;
            if (std::fabs(std::min(au, av) - 0.18f) < 0.04f) c = dark;
            float ring = std::fabs(r - 0.55f);
            if (ring < 0.07f) c = ring > 0.04f ? dark : accent;
        }
        // Hand-made glaze: each tile a little different, pooling colour and a soft sheen.
        float tone = hashFloat(tx, ty, seed + 1);
        float pool = fbm(x * 0.12f, y * 0.12f, seed + 2, 3);
        c = c * (0.9f + 0.12f * tone + 0.15f * (pool - 0.5f));
        // A Gaussian highlight centred at (-0.4, -0.5) in tile units: full strength there, about
        // 37% of it at a distance of 0.5.
        float sheen = std::exp(-std::pow(std::hypot(u + 0.4f, v + 0.5f) / 0.5f, 2));
        p = c + Color{1, 1, 1} * (sheen * 0.18f);
        p = p * (1 - 0.12f * smoothstep(0.8f, 0.95f, grout));
    });
}

namespace {

// Patch layouts for quilt blocks; each maps block coordinates in [0,1]^2 to a fabric slot.
int quiltPatch(int kind, float u, float v) {
    // u and v must lie in [0, 1), which patchAt ensures, so i and j stay within 0 to 2. Slots run
    // from 0 to 4 and need no order; the caller just hashes them into fabrics.
    int i = static_cast<int>(u * 3), j = static_cast<int>(v * 3);
    float fu = fract(u * 3), fv = fract(v * 3);
    switch (kind) {
    case 0: { // pinwheel of half-square triangles
        int qu = u < 0.5f, qv = v < 0.5f;
        float a = fract(u * 2), b = fract(v * 2);
        // Quadrants on the main diagonal are split along a = b, the other two along a + b = 1,
        // which makes the triangles turn around the centre. At (0.7, 0.2) a and b are both 0.4,
        // the sum is below 1, and the slot is 2.
        bool upper = (qu == qv) ? a > b : a + b < 1;
        return upper ? 1 + (qu ^ qv) : 0;
    }
    case 1: // nine-patch
        // An even i + j with i == 1 can only be the centre cell, so the centre gets 2, the corners
        // 1 and the edge cells 0.
        return (i + j) % 2 == 0 ? (i == 1 ? 2 : 1) : 0;
    case 2: { // log cabin
        float d = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f));
        // Square rings 0.1 wide, counted from the middle. The line u + v = 1 splits them into two
        // sides, and each side alternates between two slots of its own.
        int ring = static_cast<int>(d / 0.1f);
        if (ring == 0) return 3;
        bool lightSide = (u - 0.5f) + (v - 0.5f) > 0;
        return lightSide ? (ring % 2 ? 1 : 2) : (ring % 2 ? 0 : 4);
    }
    case 3: { // Ohio star
        if (i == 1 && j == 1) return 2;
        if (i != 1 && j != 1) return 0;
        float a = fu - 0.5f, b = fv - 0.5f;
        // An edge cell is cut by its diagonals into four triangles; the point is the one that
        // touches the centre square.
        bool point = (i == 1) ? (j == 0 ? b > std::fabs(a) : -b > std::fabs(a))
                              : (i == 0 ? a > std::fabs(b) : -a > std::fabs(b));
        return point ? 1 : 0;
    }
    case 4: { // flying geese
        float row = fract(v * 4);
        // In each of four strips a triangle widens from nothing at the top to the full width at
        // the bottom. At v = 0.3 the strip is 1 and row is 0.2, so slot 0 covers the middle fifth
        // and slot 2 the rest.
        return std::fabs(u - 0.5f) * 2 < row ? 0 : 1 + static_cast<int>(v * 4) % 2;
    }
    default: // checkerboard
        return (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 ? 1 : 3;
    }
}

// Pattern sizes are in pixels of the whole picture, so a print runs on unbroken through separate
// patches of the same fabric. The seed matters to the floral and batik prints alone.
Color fabric(int print, Color base, Color ink, float x, float y, uint32_t seed) {
    float weave = 0.94f + 0.06f * std::sin(x * 6.0f) * std::sin(y * 6.0f);
    Color c = base;
    switch (print) {
    case 0: // polka dots
        // Odd rows shift by half of the 6-pixel pitch, which staggers the dots.
        if (std::hypot(fract(x / 6 + 0.5f * (static_cast<int>(y / 6) % 2)) - 0.5f,
                       fract(y / 6) - 0.5f) < 0.22f)
            c = ink;
        break;
    case 1: // stripes
        if (fract((x + y) / 7) < 0.3f) c = mix(base, ink, 0.7f);
        break;
    case 2: // gingham
        // The two comparisons count as 0 or 1, so crossing bands add up to ink shares of 0, 0.3 or
        // 0.6.
        c = mix(base, ink, 0.3f * (fract(x / 8) < 0.5f) + 0.3f * (fract(y / 8) < 0.5f));
        break;
    case 3: { // sprigged floral
        VoronoiHit h = voronoi(x / 9, y / 9, seed, 0.8f);
        if (h.d1 < 0.22f) c = (h.id % 3 == 0) ? Color{1, 0.95f, 0.8f} : ink;
        break;
    }
    default: // mottled batik
        c = mix(base, ink, smoothstep(0.45f, 0.7f, fbm(x * 0.08f, y * 0.08f, seed, 4)) * 0.6f);
        break;
    }
    return c * weave;
}

} // namespace

void logicQuilt(Canvas& cv, uint32_t seed) {
    const float block = 60, sash = 5;
    const std::array<Color, 12> bases = {
        hex(0xc8443a), hex(0xe89a3a), hex(0xf2d45a), hex(0x6aa84a), hex(0x2f7a6a), hex(0x3a6ab8),
        hex(0x6a4aa0), hex(0xd86a9a), hex(0xf4ead4), hex(0x8a5a3a), hex(0x5ab8d0), hex(0xa8c85a)};
    // Returns the fabric slot at a point, or -1 on the sashing. bx and by are set in both cases.
    auto patchAt = [&](float x, float y, int& bx, int& by) {
        bx = static_cast<int>(x / block);
        by = static_cast<int>(y / block);
        // Half the sash is taken from each side of a block: of its 60 pixels, 2.5 to 57.5 map to 0
        // to 1, and two neighbours together leave a strip of 5.
        float u = (fract(x / block) * block - sash * 0.5f) / (block - sash);
        float v = (fract(y / block) * block - sash * 0.5f) / (block - sash);
        if (u < 0 || u >= 1 || v < 0 || v >= 1) return -1;
        return quiltPatch(static_cast<int>(hash3(bx, by, seed) % 6), u, v);
    };
    cv.shadeAll([&](float x, float y, Color& p) {
        int bx, by;
        int patch = patchAt(x, y, bx, by);
        if (patch < 0) {
            p = fabric(2, hex(0xf0e4c8), hex(0xc8a878), x, y, seed);
            return;
        }
        // Keyed by block and slot, so all pieces of a slot within a block share one fabric.
        // Layout, base, ink and print come from hashes; darkening the ink keeps a print visible
        // even when it draws the same entry as the base.
        uint32_t h = hash3(bx, by, seed + patch * 31 + 7);
        Color base = bases[h % bases.size()];
        Color ink = bases[(h / 13) % bases.size()] * 0.8f;
        p = fabric(static_cast<int>((h / 7) % 5), base, ink, x, y, h);
        // Seams sink into the batting; the quilting runs a little way inside them.
        auto differs = [&](float r) {
            int ox, oy;
            // Probes eight points on a circle of radius r. Comparing slots without block indices
            // is enough, because the 5-pixel sash is wider than the largest radius used, 3.4.
            for (int k = 0; k < 8; ++k) {
                float a = k * kPi / 4;
                if (patchAt(x + r * std::cos(a), y + r * std::sin(a), ox, oy) != patch) return true;
            }
            return false;
        };
        if (differs(1.2f))
            p = p * 0.72f;
        else if (differs(3.4f) && !differs(2.4f) && fract((x + y) * 0.22f) < 0.55f)
            p = mix(p, hex(0xfff8e8), 0.85f);
        float puff = fbm(x * 0.05f, y * 0.05f, seed + 3, 3);
        p = p * (0.9f + 0.2f * puff);
    });
}

void logicWaves(Canvas& cv, uint32_t seed) {
    const float R = 24;
    const int rings = 5;
    cv.shadeAll([&](float x, float y, Color& p) {
        // The scale drawn last (lowest row, then right) covers the ones above it.
        int row = static_cast<int>(std::floor(y / (R * 0.5f))) + 2;
        bool found = false;
        float d = 0;
        int ci = 0, cj = 0;
        // Going from the lowest row upwards makes the first hit the front scale, so the search can
        // stop there.
        for (int j = row; j >= row - 4 && !found; --j) {
            // Near the top j goes negative, and -1 % 2 is -1 in C++, so testing for == 1 would
            // lose the shift on those rows.
            float off = (j % 2 != 0) ? R : 0;
            float cy = j * R * 0.5f;
            int i0 = static_cast<int>(std::floor((x - off) / (2 * R)));
            for (int i = i0 + 1; i >= i0; --i) {
                float cx = i * 2 * R + off;
                float dd = std::hypot(x - cx, y - cy);
                if (dd < R) {
                    d = dd;
                    ci = i;
                    cj = j;
                    found = true;
                    break;
                }
            }
        }
        float hue =
            0.55f + 0.25f * (fbm(x * 0.004f, y * 0.004f, seed, 3) - 0.5f) * 3 + 0.12f * (y / H(cv));
        // Hashing the scale's indices gives a whole scale one colour choice. Gold is applied after
        // accent and wins when both hit.
        uint32_t h = hash3(ci, cj, seed + 1);
        bool accent = h % 11 == 0;
        bool gold = h % 17 == 0;
        // d is below R, so the band index runs from 0 to 4, with rings 4.8 pixels wide.
        float band = d / R * rings;
        int k = static_cast<int>(band);
        float f = fract(band);
        Color light = hsv(hue, 0.25f, 0.97f);
        Color deep = hsv(hue + 0.02f, 0.85f, 0.55f - 0.1f * (k % 2));
        if (accent) deep = hsv(hue + 0.5f, 0.75f, 0.85f);
        if (gold) deep = hex(0xd8a84a);
        Color c = (k % 2 == 0) ? deep : light;
        if (k == 0) c = mix(deep, light, 0.35f);
        // A thin outline between rings, as if printed with a block.
        if (f < 0.12f || f > 0.94f) c = c * 0.75f;
        if (!found) c = light;
        float paper = fbm(x * 0.25f, y * 0.25f, seed + 2, 3);
        float fibre = valueNoise(x * 1.5f, y * 0.3f, seed + 3);
        p = c * (0.9f + 0.12f * paper + 0.05f * fibre);
    });
    // Plum blossoms drifting over the waves.
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) {
        float x = rng.range(15, W(cv) - 15), y = rng.range(15, H(cv) - 15);
        float s = rng.range(5, 9), rot = rng.range(0, kPi);
        Color petal = mix(hex(0xffc8d8), hex(0xffffff), rng.uniform() * 0.5f);
        for (int k = 0; k < 5; ++k) {
            float a = rot + k * 2 * kPi / 5;
            // The larger dark disc goes first and leaves a rim of 0.08 * s around the petal.
            // Drawing petal by petal lets each one overlap those before it.
            fillCircle(cv, x + std::cos(a) * s * 0.62f, y + std::sin(a) * s * 0.62f, s * 0.5f,
                       hex(0xb83a5a));
            fillCircle(cv, x + std::cos(a) * s * 0.62f, y + std::sin(a) * s * 0.62f, s * 0.42f,
                       petal);
        }
        fillCircle(cv, x, y, s * 0.28f, hex(0xe8b040));
    }
}
