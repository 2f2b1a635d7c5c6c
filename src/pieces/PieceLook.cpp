#include "pieces/PieceLook.h"

#include <algorithm>
#include <cmath>

#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Object.h"
#include "platform/SoftwareRaster.h"

namespace tess {
namespace {

struct Look {
    int shift;      // texels right and down
    int blur;       // half width of the box blur, texels
    float strength; // the shadow's opacity under a piece's middle
};

constexpr uint32_t kLineRgb = 0x1c1610; // a dark brown-black: reads on light and dark pictures
constexpr uint32_t kLineAlpha = 204;    // 0.8

// Box sums of a w x h 0/1 mask over (2r + 1) x (2r + 1) texels (outside counts as 0), along rows
// into tmp, then down the columns into out.
void BoxSums(const std::vector<uint8_t>& mask, int w, int h, int r, std::vector<uint16_t>& tmp,
             std::vector<uint16_t>& out) {
    tmp.assign(mask.size(), 0);
    out.assign(mask.size(), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &mask[size_t(y) * size_t(w)];
        uint16_t* dst = &tmp[size_t(y) * size_t(w)];
        int sum = 0;
        for (int x = 0; x < std::min(r, w); ++x)
            sum += row[x];
        for (int x = 0; x < w; ++x) {
            if (x + r < w) sum += row[x + r];
            if (x - r - 1 >= 0) sum -= row[x - r - 1];
            dst[x] = uint16_t(sum);
        }
    }
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int y = 0; y < std::min(r, h); ++y)
            sum += tmp[size_t(y) * size_t(w) + size_t(x)];
        for (int y = 0; y < h; ++y) {
            if (y + r < h) sum += tmp[size_t(y + r) * size_t(w) + size_t(x)];
            if (y - r - 1 >= 0) sum -= tmp[size_t(y - r - 1) * size_t(w) + size_t(x)];
            out[size_t(y) * size_t(w) + size_t(x)] = uint16_t(sum);
        }
    }
}

} // namespace

void PieceLook::Build(const std::vector<Page>& pages, int32_t boardX, int32_t boardY, int32_t cellX,
                      int32_t cellY, int32_t scale, int32_t lookScale, Sheets& out) {
    out.resting.clear();
    out.lifted.clear();
    out.drawn.assign(size_t(std::max(boardX, 0)) * size_t(std::max(boardY, 0)), Rect{});
    scale = std::max(1, scale);
    lookScale = std::clamp(lookScale, 1, scale);
    // A tile's texels in the capture and in the sheets.
    const int ctw = 2 * cellX * scale, cth = 2 * cellY * scale;
    const int tw = 2 * cellX * lookScale, th = 2 * cellY * lookScale;
    if (tw <= 0 || th <= 0) return;
    // Shadows scale with the piece, but stay a texel or more.
    const int unit = std::max(1, std::min(cellX, cellY) * lookScale / 16);
    const Look looks[2] = {{unit, unit + 1, 0.45f}, {3 * unit + 1, 2 * unit + 2, 0.38f}};
    const size_t n = size_t(tw) * size_t(th);
    // Each sheet texel takes the capture's texel at the middle of the part it stands for.
    std::vector<int> fromX(static_cast<size_t>(tw)), fromY(static_cast<size_t>(th));
    for (int x = 0; x < tw; ++x)
        fromX[size_t(x)] = (2 * x + 1) * ctw / (2 * tw);
    for (int y = 0; y < th; ++y)
        fromY[size_t(y)] = (2 * y + 1) * cth / (2 * th);
    for (const Page& page : pages) {
        const Texture* capture = page.capture;
        if (!capture || page.across <= 0 || page.down <= 0 ||
            capture->width() < ctw * page.across || capture->height() < cth * page.down) {
            out.resting.emplace_back();
            out.lifted.emplace_back();
            continue;
        }
        const int cw = capture->width(), ch = capture->height();
        const int w = tw * page.across, h = th * page.down;
        Texture* sheets[2] = {new Texture(w, h, "pieceLook"), new Texture(w, h, "pieceLookLifted")};
        out.resting.emplace_back();
        out.resting.back() = sheets[0];
        out.lifted.emplace_back();
        out.lifted.back() = sheets[1];
        const uint32_t* src = capture->Data();
        // Rows of pieces in parallel bands: each tile is read and written on its own.
        auto band = [&](int rowFrom, int rowTo) {
            std::vector<uint8_t> inside(n), grown(n), moved(n);
            std::vector<uint16_t> tmp, sums;
            for (int32_t py = (rowFrom + th - 1) / th; py * th < rowTo && py < page.down; ++py)
                for (int32_t px = 0; px < page.across; ++px) {
                    // The tile of piece (px, py) of the page: column px from the left, row py
                    // from the top; texture rows run bottom up.
                    const int cx0 = px * ctw, cy0 = ch - (py + 1) * cth;
                    const int x0 = px * tw, y0 = h - (py + 1) * th;
                    // Its drawn extent from the capture itself, texel for texel.
                    int minX = ctw, minY = cth, maxX = -1, maxY = -1;
                    for (int y = 0; y < cth; ++y) {
                        const uint32_t* row = src + size_t(cy0 + y) * size_t(cw) + size_t(cx0);
                        for (int x = 0; x < ctw; ++x)
                            if ((row[x] >> 24) >= 128) {
                                minX = std::min(minX, x), maxX = std::max(maxX, x);
                                minY = std::min(minY, y), maxY = std::max(maxY, y);
                            }
                    }
                    if (maxX < 0) continue; // nothing drawn: the sheets stay clear there
                    const float k = 1.0f / float(scale);
                    out.drawn[size_t(page.firstX + px + (page.firstY + py) * boardX)] =
                        Rect{float(minX - ctw / 2) * k, float(minY - cth / 2) * k,
                             float(maxX - minX + 1) * k, float(maxY - minY + 1) * k};
                    for (int y = 0; y < th; ++y) {
                        const uint32_t* row =
                            src + size_t(cy0 + fromY[size_t(y)]) * size_t(cw) + size_t(cx0);
                        uint8_t* in = &inside[size_t(y) * size_t(tw)];
                        for (int x = 0; x < tw; ++x)
                            in[x] = (row[fromX[size_t(x)]] >> 24) >= 128 ? 1 : 0;
                    }
                    // The line: texels just outside the cut (an opaque 8-neighbour), so the
                    // piece's own pixels stay whole. The 3 x 3 box sums tell which texels have
                    // one.
                    BoxSums(inside, tw, th, 1, tmp, sums);
                    for (size_t i = 0; i < n; ++i)
                        grown[i] = !inside[i] && sums[i] > 0;
                    for (int s = 0; s < 2; ++s) {
                        const Look& l = looks[s];
                        // The mask moved right and down (down is lower rows), then softened.
                        std::fill(moved.begin(), moved.end(), uint8_t(0));
                        for (int y = 0; y + l.shift < th; ++y)
                            for (int x = l.shift; x < tw; ++x)
                                moved[size_t(y) * size_t(tw) + size_t(x)] =
                                    inside[size_t(y + l.shift) * size_t(tw) + size_t(x - l.shift)];
                        BoxSums(moved, tw, th, l.blur, tmp, sums);
                        const int box = (2 * l.blur + 1) * (2 * l.blur + 1);
                        const float strength = l.strength * 255.0f / float(box);
                        uint32_t* dst = sheets[s]->Data();
                        for (int y = 0; y < th; ++y) {
                            uint32_t* row = dst + size_t(y0 + y) * size_t(w) + size_t(x0);
                            for (int x = 0; x < tw; ++x) {
                                const size_t i = size_t(y) * size_t(tw) + size_t(x);
                                if (grown[i])
                                    row[x] = kLineAlpha << 24 | kLineRgb;
                                else if (sums[i])
                                    row[x] = uint32_t(float(sums[i]) * strength + 0.5f) << 24;
                            }
                        }
                    }
                }
        };
        SoftwareRaster::ParallelRows(page.down * th, band);
        for (Texture* t : sheets) {
            t->smooth = false; // texel for texel, as the pieces themselves
            t->Apply();
        }
    }
}

void PieceLook::Attach(Cell& piece, const Sheets& sheets, size_t page) {
    if (!piece.mesh || !piece.mesh->material || page >= sheets.resting.size() ||
        !sheets.resting[page])
        return;
    Object* meshNode = piece.mesh->object();
    Object* node = Object::Create("Shadow", meshNode);
    node->layer = meshNode->layer;
    // Behind its own piece, in front of the group below (groups lie two units apart).
    node->localPosition = Vec3(0, 0, 0.5f);
    auto* shadow = node->AddComponent<PieceShadow>();
    auto* quad = node->AddComponent<QuadRenderer>();
    shadow->quad = quad;
    shadow->resting = sheets.resting[page];
    shadow->lifted = page < sheets.lifted.size() ? sheets.lifted[page].Get() : nullptr;
    Material* m = shadow->Own(*piece.mesh->material);
    m->SetMainTexture(shadow->resting);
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
            if (s && s->quad && s->quad->material) f(*child, *s, *s->quad->material);
        }
    }
}

} // namespace

void PieceLook::Lift(const CellGroup& g, bool lifted) {
    EachShadow(g, [&](Object&, PieceShadow& s, Material& m) {
        if (Texture* sheet = lifted ? s.lifted : s.resting) m.SetMainTexture(sheet);
    });
}

void PieceLook::Show(const CellGroup& g, bool shown, float opacity) {
    EachShadow(g, [&](Object& node, PieceShadow&, Material& m) {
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
