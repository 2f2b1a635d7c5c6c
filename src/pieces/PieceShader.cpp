#include "pieces/PieceShader.h"

#include <cmath>
#include <cstdint>

#include "platform/Render.h"
#include "platform/SoftwareRaster.h"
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

// One walk over each parameter table; the names "_MainTex", "_Side1".."_Side4" and
// "_Invert1".."_Invert4" are neighbours in the tables.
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

// Every pixel of every piece drawing needs its material's sides: each drawing thread keeps those
// of the last material it met, keyed on the material's stamp, which changes with any parameter.
const Sides& CachedSides(const Material& m) {
    thread_local uint64_t stamp = 0;
    thread_local Sides sides;
    if (stamp != m.Stamp()) {
        sides = ReadSides(m);
        stamp = m.Stamp();
    }
    return sides;
}

inline bool MaskCovers(const Texture* mask, int64_t along, int64_t depth) {
    if (!mask || along < 0 || along >= kGrid || depth < 0 || depth >= kGrid) return false;
    const int x = int(along * mask->width() / kGrid);
    const int y = int(depth * mask->height() / kGrid);
    return (mask->GetPixel(x, y) >> 24) >= 0x80;
}

// x rounded to the nearest integer, ties to even, for |x| well below 2^51: adding and taking
// away 1.5 * 2^52 leaves no fraction. Ties to even is symmetric, round(-x) = -round(x), and
// round(n + x) = n + round(x) for every even n, which the distances below rely on.
int64_t RoundEven(double x) {
    constexpr double kShift = 6755399441055744.0;
    return int64_t((x + kShift) - kShift);
}

// The quad in grid steps: the cell spans [kGrid, 3 kGrid) both ways.
inline int64_t GridStep(float t) {
    return RoundEven(double(t) * 4 * kGrid);
}

bool CoversStep(const Sides& s, int64_t qu, int64_t qv) {
    // Distance outward from each edge, in the order top, right, bottom, left. Facing sides of
    // neighbours see the same point at opposite distances.
    const int64_t out[4] = {qv - 3 * kGrid, qu - 3 * kGrid, kGrid - qv, kGrid - qu};
    // Position along each edge, 0 .. kGrid over the cell; both pieces of a shared edge measure it
    // from the same coordinate.
    const int64_t alongX = (qu - kGrid) >> 1;
    const int64_t alongY = (qv - kGrid) >> 1;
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

bool Covers(const Sides& s, Vec2 uv) {
    return CoversStep(s, GridStep(uv.x), GridStep(uv.y));
}

int Wrap(float c, int n) {
    const float f = c - std::floor(c); // wrap-around addressing: c and c + 1 are the same place
    const int i = int(f * float(n));
    return i < n ? i : n - 1;
}

// The nearest texel of the slot's texture, wrapped both ways.
uint32_t PictureTexel(const TextureSlot& slot, Vec2 uv) {
    const Texture& t = *slot.texture;
    return t.GetPixel(Wrap(uv.x * slot.scale.x + slot.offset.x, t.width()),
                      Wrap(uv.y * slot.scale.y + slot.offset.y, t.height()));
}

// CoversStep for the points of one row: the top and bottom sides see one depth all along it and
// the left and right sides one place along their edge. A point is either inside the cell, where
// any blank's mask takes it away, or outside, where any tab's mask adds it, so the sides may be
// asked in any order.
class RowCover {
  public:
    RowCover(const Sides& s, int64_t qv)
        : s_(s), out0_(qv - 3 * kGrid), out2_(kGrid - qv), alongY_((qv - kGrid) >> 1),
          vOutside_(out0_ >= 0 || out2_ > 0) {}

    bool operator()(int64_t qu) const {
        const int64_t out1 = qu - 3 * kGrid, out3 = kGrid - qu;
        const int64_t alongX = (qu - kGrid) >> 1;
        if (!vOutside_ && out1 < 0 && out3 <= 0)
            return !((s_.blank[0] && MaskCovers(s_.mask[0], alongX, -out0_)) ||
                     (s_.blank[1] && MaskCovers(s_.mask[1], alongY_, -out1)) ||
                     (s_.blank[2] && MaskCovers(s_.mask[2], alongX, -out2_)) ||
                     (s_.blank[3] && MaskCovers(s_.mask[3], alongY_, -out3)));
        return (!s_.blank[0] && out0_ >= 0 && MaskCovers(s_.mask[0], alongX, out0_)) ||
               (!s_.blank[1] && out1 >= 0 && MaskCovers(s_.mask[1], alongY_, out1)) ||
               (!s_.blank[2] && out2_ > 0 && MaskCovers(s_.mask[2], alongX, out2_)) ||
               (!s_.blank[3] && out3 > 0 && MaskCovers(s_.mask[3], alongY_, out3));
    }

  private:
    const Sides& s_;
    int64_t out0_, out2_, alongY_;
    bool vOutside_;
};

Color Tinted(Color c, const Color& tint) {
    return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// The fragment below a row at a time: the sides and the picture row are looked up once, and an
// opaque texel under a white tint is the very pixel the blend would write.
void PieceRow(const Material& m, const float* us, int count, float v, uint32_t* dst) {
    const Sides& s = CachedSides(m);
    const RowCover covers(s, GridStep(v));
    const bool white = m.color == Color{1, 1, 1, 1};
    const TextureSlot* pic = s.picture && s.picture->texture ? s.picture : nullptr;
    const uint32_t* texels = nullptr;
    int texWidth = 0;
    if (pic) {
        const Texture& t = *pic->texture;
        texWidth = t.width();
        texels = t.Data() +
                 size_t(Wrap(v * pic->scale.y + pic->offset.y, t.height())) * size_t(texWidth);
    }
    for (int i = 0; i < count; ++i) {
        if (!covers(GridStep(us[i]))) continue;
        if (!texels) {
            SoftwareRaster::BlendOver(dst[i], Tinted(Color{1, 1, 1, 1}, m.color));
            continue;
        }
        const uint32_t t = texels[Wrap(us[i] * pic->scale.x + pic->offset.x, texWidth)];
        if (white && (t >> 24) == 0xff)
            dst[i] = t;
        else
            SoftwareRaster::BlendOver(dst[i], Tinted(Color::FromArgb(t), m.color));
    }
}

} // namespace

bool PieceCovers(const Material& m, Vec2 uv) {
    return Covers(CachedSides(m), uv);
}

const Shader* PieceShader() {
    static const Shader shader{"Tessera/Piece",
                               [](const Material& m, Vec2 uv) {
                                   const Sides& s = CachedSides(m);
                                   if (!Covers(s, uv)) return Color{0, 0, 0, 0};
                                   Color c{1, 1, 1, 1};
                                   if (s.picture && s.picture->texture)
                                       c = Color::FromArgb(PictureTexel(*s.picture, uv));
                                   return Tinted(c, m.color);
                               },
                               false};
    static const bool rowShader = (SoftwareRaster::SetRowShader(&shader, PieceRow), true);
    (void)rowShader;
    return &shader;
}

} // namespace tess
