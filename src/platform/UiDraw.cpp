#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/Fields.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/UiTree.h"

namespace tess::uitree {
namespace {

// Radii beyond this are drawn with the largest mask, scaled; nobody sees the difference.
constexpr int kMaxMaskRadius = 64;
// Beyond this a label is a poster, not text; the cap keeps a runaway scale from eating memory.
constexpr long kMaxTextPixels = 400;

// A white disc with anti-aliased edge, 2r pixels across; its quadrants are the four corners of a
// rounded panel. One per pixel radius, kept for the run.
const Texture* CornerMask(int radius) {
    static std::map<int, std::unique_ptr<Texture>> masks;
    auto& slot = masks[radius];
    if (slot) return slot.get();
    int d = radius * 2;
    slot = std::make_unique<Texture>(d, d, "ui-corner-" + std::to_string(radius));
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            float cover = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            auto alpha = static_cast<uint32_t>(cover * 255.0f + 0.5f);
            slot->SetPixel(x, y, (alpha << 24) | 0x00ffffffu);
        }
    }
    slot->Apply();
    return slot.get();
}

void RoundedPanel(DrawList& out, const NodeState& state, const Rect& r, float radius, Color c) {
    const Affine& m = state.frame.toCanvas;
    float rl = std::min({radius, r.width / 2, r.height / 2});
    int pixels = static_cast<int>(std::lround(rl * PixelScale(m)));
    if (pixels < 1) {
        AddQuad(out, m, r, c);
        return;
    }
    const Texture* mask = CornerMask(std::min(pixels, kMaxMaskRadius));
    float x0 = r.xMin(), x1 = x0 + rl, x2 = r.xMax() - rl;
    float y0 = r.yMin(), y1 = y0 + rl, y2 = r.yMax() - rl;
    AddQuad(out, m, {x0, y0, rl, rl}, c, mask, {0, 0, 0.5f, 0.5f});
    AddQuad(out, m, {x2, y0, rl, rl}, c, mask, {0.5f, 0, 0.5f, 0.5f});
    AddQuad(out, m, {x2, y2, rl, rl}, c, mask, {0.5f, 0.5f, 0.5f, 0.5f});
    AddQuad(out, m, {x0, y2, rl, rl}, c, mask, {0, 0.5f, 0.5f, 0.5f});
    if (x2 > x1) {
        AddQuad(out, m, {x1, y0, x2 - x1, rl}, c);
        AddQuad(out, m, {x1, y2, x2 - x1, rl}, c);
    }
    if (y2 > y1) AddQuad(out, m, {x0, y1, r.width, y2 - y1}, c);
}

} // namespace

void DrawImage(DrawList& out, const ImageWidget& image, const NodeState& state, bool pressed) {
    Color c = image.color;
    if (pressed) {
        c.r *= 0.75f;
        c.g *= 0.75f;
        c.b *= 0.75f;
    }
    c.a *= state.opacity;
    if (c.a <= 0) return;
    Rect r = state.frame.rect;
    if (image.picture) {
        if (image.preserveAspect && r.width > 0 && r.height > 0) {
            float aspect = static_cast<float>(image.picture->width()) / image.picture->height();
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r = {r.x + (r.width - w) / 2, r.y, w, r.height};
            } else {
                float h = r.width / aspect;
                r = {r.x, r.y + (r.height - h) / 2, r.width, h};
            }
        }
        AddQuad(out, state.frame.toCanvas, r, c, image.picture);
    } else if (image.cornerRadius > 0 && r.width > 0 && r.height > 0) {
        RoundedPanel(out, state, r, image.cornerRadius, c);
    } else {
        AddQuad(out, state.frame.toCanvas, r, c);
    }
}

void DrawLabel(DrawList& out, Label& label, const NodeState& state) {
    Color c = label.color;
    c.a *= state.opacity;
    if (c.a <= 0 || label.text.empty()) return;
    // Rendered at the size it covers on the screen, so the glyphs stay sharp at any canvas scale.
    long pixelSize = std::lround(label.fontSize * PixelScale(state.frame.toCanvas));
    if (pixelSize < 1) return;
    pixelSize = std::min(pixelSize, kMaxTextPixels);
    Rect box = ScreenBounds(state.frame);
    // A rect not laid out yet (zero wide) would break the text after every glyph.
    int wrap = label.wrap && box.width >= 1 ? static_cast<int>(std::lround(box.width)) : 0;
    const Texture* text = label.Rendered(static_cast<int>(pixelSize), wrap);
    if (!text) return;
    float w = static_cast<float>(text->width()), h = static_cast<float>(text->height());
    float x = box.x + (box.width - w) / 2;
    if (label.align == TextAlign::Left) x = box.x;
    if (label.align == TextAlign::Right) x = box.xMax() - w;
    float y = box.y + (box.height - h) / 2;
    AddScreenQuad(out, {std::round(x), std::round(y), w, h}, c, text);
}

void ColorField(FieldVisitor& v, const char* name, Color& c) {
    v.Record(name, true, [&c](FieldVisitor& f) {
        f.Field("r", c.r);
        f.Field("g", c.g);
        f.Field("b", c.b);
        f.Field("a", c.a);
    });
}

} // namespace tess::uitree
