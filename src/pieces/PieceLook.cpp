#include "pieces/PieceLook.h"

#include <algorithm>
#include <cmath>

#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Object.h"

namespace tess {
namespace {

struct Look {
    int shift; // texels right and down
    int blur;  // half width of the box blur, texels
    float strength;
};

// Box blur of a w x h tile along rows then columns (edges clamped), in place.
void Blur(std::vector<float>& a, int w, int h, int r, std::vector<float>& tmp) {
    if (r <= 0) return;
    tmp.resize(a.size());
    const float k = 1.0f / float(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        float sum = 0;
        const float* row = &a[size_t(y) * size_t(w)];
        for (int i = -r; i <= r; ++i)
            sum += row[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            tmp[size_t(y) * size_t(w) + size_t(x)] = sum * k;
            sum += row[std::min(x + r + 1, w - 1)] - row[std::max(x - r, 0)];
        }
    }
    for (int x = 0; x < w; ++x) {
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += tmp[size_t(std::clamp(i, 0, h - 1)) * size_t(w) + size_t(x)];
        for (int y = 0; y < h; ++y) {
            a[size_t(y) * size_t(w) + size_t(x)] = sum * k;
            sum += tmp[size_t(std::min(y + r + 1, h - 1)) * size_t(w) + size_t(x)] -
                   tmp[size_t(std::max(y - r, 0)) * size_t(w) + size_t(x)];
        }
    }
}

uint32_t Argb(float a, uint32_t rgb) {
    const uint32_t A = uint32_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    return (A << 24) | rgb;
}

constexpr uint32_t kLineRgb = 0x1c1610; // a dark brown-black: reads on light and dark pictures
constexpr uint32_t kShadowRgb = 0x000000;
constexpr float kLineAlpha = 0.8f;

} // namespace

void PieceLook::Build(const Texture& capture, int32_t boardX, int32_t boardY, int32_t cellX,
                      int32_t cellY, Sheets& out) {
    const int tw = 2 * cellX, th = 2 * cellY;
    const int w = capture.width(), h = capture.height();
    out.drawn.assign(size_t(std::max(boardX, 0)) * size_t(std::max(boardY, 0)), Rect{});
    if (tw <= 0 || th <= 0 || w < tw * boardX || h < th * boardY) return;
    // Shadows scale with the piece, but stay a texel or more.
    const int unit = std::max(1, std::min(cellX, cellY) / 16);
    const Look looks[2] = {{unit, unit + 1, 0.45f}, {3 * unit + 1, 2 * unit + 2, 0.38f}};
    Texture* sheets[2] = {new Texture(w, h, "pieceLook"), new Texture(w, h, "pieceLookLifted")};
    std::vector<float> inside(size_t(tw) * size_t(th)), shade(inside.size()), tmp;
    std::vector<uint8_t> line(inside.size());
    const uint32_t* src = capture.Data();
    for (int32_t py = 0; py < boardY; ++py)
        for (int32_t px = 0; px < boardX; ++px) {
            // The tile of piece (px, py): column px from the left, row py from the top; texture
            // rows run bottom up.
            const int x0 = px * tw, y0 = h - (py + 1) * th;
            int minX = tw, minY = th, maxX = -1, maxY = -1;
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    const bool in = (src[size_t(y0 + y) * size_t(w) + size_t(x0 + x)] >> 24) >= 128;
                    inside[size_t(y) * size_t(tw) + size_t(x)] = in ? 1.0f : 0.0f;
                    if (in) {
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
                }
            if (maxX >= 0)
                out.drawn[size_t(px + py * boardX)] =
                    Rect{float(minX - cellX), float(minY - cellY), float(maxX - minX + 1),
                         float(maxY - minY + 1)};
            // The line: the texels just outside the cut, so the piece's own pixels stay whole.
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    bool edge = false;
                    if (inside[size_t(y) * size_t(tw) + size_t(x)] == 0)
                        for (int dy = -1; dy <= 1 && !edge; ++dy)
                            for (int dx = -1; dx <= 1 && !edge; ++dx) {
                                const int u = x + dx, v = y + dy;
                                edge = u >= 0 && v >= 0 && u < tw && v < th &&
                                       inside[size_t(v) * size_t(tw) + size_t(u)] != 0;
                            }
                    line[size_t(y) * size_t(tw) + size_t(x)] = edge ? 1 : 0;
                }
            for (int s = 0; s < 2; ++s) {
                const Look& l = looks[s];
                // The mask moved right and down (down is lower rows), then softened.
                for (int y = 0; y < th; ++y)
                    for (int x = 0; x < tw; ++x) {
                        const int u = x - l.shift, v = y + l.shift;
                        shade[size_t(y) * size_t(tw) + size_t(x)] =
                            (u >= 0 && v < th) ? inside[size_t(v) * size_t(tw) + size_t(u)] : 0.0f;
                    }
                Blur(shade, tw, th, l.blur, tmp);
                uint32_t* dst = sheets[s]->Data();
                for (int y = 0; y < th; ++y)
                    for (int x = 0; x < tw; ++x) {
                        const size_t i = size_t(y) * size_t(tw) + size_t(x);
                        dst[size_t(y0 + y) * size_t(w) + size_t(x0 + x)] =
                            line[i] ? Argb(kLineAlpha, kLineRgb)
                                    : Argb(shade[i] * l.strength, kShadowRgb);
                    }
            }
        }
    for (Texture* t : sheets) {
        t->smooth = false; // texel for texel, as the pieces themselves
        t->Apply();
    }
    out.resting = sheets[0];
    out.lifted = sheets[1];
}

void PieceLook::Attach(Cell& piece, Texture* resting) {
    if (!piece.mesh || !piece.mesh->material || !resting) return;
    Object* meshNode = piece.mesh->object();
    Object* node = Object::Create("Shadow", meshNode);
    node->layer = meshNode->layer;
    // Behind its own piece, in front of the group below (groups lie two units apart).
    node->localPosition = Vec3(0, 0, 0.5f);
    auto* shadow = node->AddComponent<PieceShadow>();
    auto* quad = node->AddComponent<QuadRenderer>();
    shadow->quad = quad;
    Material* m = shadow->Own(*piece.mesh->material);
    m->SetMainTexture(resting);
    quad->material = m;
}

namespace {

template <class F> void EachShadow(const CellGroup& g, F&& f) {
    for (const Ref<Cell>& c : g.cells) {
        if (!c || !c->mesh) continue;
        const Object* meshNode = c->mesh->object();
        for (size_t i = 0; i < meshNode->ChildCount(); ++i) {
            Object* child = meshNode->Child(i);
            auto* s = child ? child->GetComponent<PieceShadow>() : nullptr;
            if (s && s->quad && s->quad->material) f(*child, *s->quad->material);
        }
    }
}

} // namespace

void PieceLook::Lift(const CellGroup& g, Texture* sheet) {
    if (!sheet) return;
    EachShadow(g, [&](Object&, Material& m) { m.SetMainTexture(sheet); });
}

void PieceLook::Show(const CellGroup& g, bool shown, float opacity) {
    EachShadow(g, [&](Object& node, Material& m) {
        if (node.activeSelf() != shown) node.SetActive(shown);
        m.color.a = opacity;
    });
}

void PieceShadow::Fields(FieldVisitor& v) {
    v.Field("quad", quad);
}

void PieceShadow::OnDestroy() {
    if (quad && quad->material == material_.Get()) quad->material = nullptr;
    material_.Reset();
}

} // namespace tess
