#include "pieces/PieceShader.h"

#include <cmath>
#include <cstdint>

#include "platform/Render.h"
#include "platform/Texture.h"

namespace tess {
namespace {

// Grid steps per half piece across an edge and per piece side along it.
constexpr int64_t kGrid = 1024;

struct Sides {
    const Texture* mask[4] = {nullptr, nullptr, nullptr, nullptr};
    bool blank[4] = {false, false, false, false};
    const TextureSlot* picture = nullptr;
};

// One walk over each parameter table: this runs for every pixel of every piece drawing, and the
// names "_MainTex", "_Side1".."_Side4" and "_Invert1".."_Invert4" are neighbours in the tables.
Sides ReadSides(const Material& m) {
    Sides s;
    for (const auto& [name, slot] : m.Textures()) {
        if (name.size() == 6 && name.compare(0, 5, "_Side") == 0) {
            const int n = name[5] - '1';
            if (n >= 0 && n < 4) s.mask[n] = slot.texture;
        } else if (name == "_MainTex") {
            s.picture = &slot;
        }
    }
    for (const auto& [name, value] : m.Floats()) {
        if (name.size() == 8 && name.compare(0, 7, "_Invert") == 0) {
            const int n = name[7] - '1';
            if (n >= 0 && n < 4) s.blank[n] = value >= 0.5f;
        }
    }
    return s;
}

bool MaskCovers(const Texture* mask, int64_t along, int64_t depth) {
    if (!mask || along < 0 || along >= kGrid || depth < 0 || depth >= kGrid) return false;
    const int x = int(along * mask->width() / kGrid);
    const int y = int(depth * mask->height() / kGrid);
    return (mask->GetPixel(x, y) >> 24) >= 0x80;
}

bool Covers(const Sides& s, Vec2 uv) {
    const double u = uv.x, v = uv.y;
    // Distance outward from each edge, in grid steps, in the order top, right, bottom, left.
    // Facing sides of neighbours see the same point at opposite distances.
    const int64_t out[4] = {
        std::llround((v - 0.75) * 4 * kGrid), std::llround((u - 0.75) * 4 * kGrid),
        std::llround((0.25 - v) * 4 * kGrid), std::llround((0.25 - u) * 4 * kGrid)};
    // Position along each edge; both pieces of a shared edge measure it the same way.
    const int64_t alongX = std::llround((u - 0.25) * 2 * kGrid);
    const int64_t alongY = std::llround((v - 0.25) * 2 * kGrid);
    const int64_t along[4] = {alongX, alongY, alongX, alongY};
    // The cell is half open, [0.25, 0.75) both ways, so a point on a shared edge belongs to
    // exactly one of the two pieces.
    const bool outside[4] = {out[0] >= 0, out[1] >= 0, out[2] > 0, out[3] > 0};
    const bool inside = !outside[0] && !outside[1] && !outside[2] && !outside[3];
    for (int n = 0; n < 4; ++n) {
        // Inside, only blanks can take something away; outside, only tabs can add.
        if (inside != s.blank[n] || (!inside && !outside[n])) continue;
        const int64_t depth = inside ? -out[n] : out[n];
        if (MaskCovers(s.mask[n], along[n], depth)) return !inside;
    }
    return inside;
}

} // namespace

bool PieceCovers(const Material& m, Vec2 uv) {
    return Covers(ReadSides(m), uv);
}

const Shader* PieceShader() {
    static const Shader shader{
        "Tessera/Piece",
        [](const Material& m, Vec2 uv) {
            const Sides s = ReadSides(m);
            if (!Covers(s, uv)) return Color{0, 0, 0, 0};
            Color c{1, 1, 1, 1};
            if (s.picture && s.picture->texture)
                c = SampleWrap(s.picture->texture,
                               Vec2(uv.x * s.picture->scale.x + s.picture->offset.x,
                                    uv.y * s.picture->scale.y + s.picture->offset.y));
            return Color{c.r * m.color.r, c.g * m.color.g, c.b * m.color.b, c.a * m.color.a};
        },
        false};
    return &shader;
}

} // namespace tess
