#include "platform/backend/SdlDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/backend/CopySampling.h"

namespace tess {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Rect ClipOf(const DrawItem& item) {
    const int x0 = static_cast<int>(std::lround(item.clipRect.xMin()));
    const int y0 = static_cast<int>(std::lround(item.clipRect.yMin()));
    const int x1 = static_cast<int>(std::lround(item.clipRect.xMax()));
    const int y1 = static_cast<int>(std::lround(item.clipRect.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

SDL_Color ColourOf(const DrawItem& item) {
    return {Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
            Channel(item.color.a)};
}

bool SameClip(const DrawItem& a, const DrawItem& b) {
    if (a.clip != b.clip) return false;
    if (!a.clip) return true;
    const SDL_Rect ra = ClipOf(a), rb = ClipOf(b);
    return ra.x == rb.x && ra.y == rb.y && ra.w == rb.w && ra.h == rb.h;
}

} // namespace

void SdlDrawer::SetSurface(SDL_Surface* surface) {
    // Four bytes a pixel, red, green and blue where ARGB keeps them; a window's surface often has
    // no alpha channel, which the game's opaque screen never needs.
    const bool layout = surface && surface->format &&
                        (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                         surface->format->format == SDL_PIXELFORMAT_RGB888);
    surface_ = software_ && layout ? surface : nullptr;
}

SdlDrawer::~SdlDrawer() {
    for (auto& [key, up] : cache_)
        if (up.texture) SDL_DestroyTexture(up.texture);
    for (auto& [key, up] : partUploads_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

// What SDL is given to draw is a static texture: the GPU renderers then keep no copy of their own
// beside the GPU's (a streaming texture keeps one, to be locked), and the software renderer's
// copy exists only for what it draws itself.
SDL_Texture* SdlDrawer::Find(const Texture& t) {
    Upload& up = cache_[&t];
    up.lastFrame = frame_;
    if (up.texture && up.smooth != t.smooth) {
        up.smooth = up.linear = t.smooth;
        SDL_SetTextureScaleMode(up.texture, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (up.version == t.Version() && up.width == t.width() && up.height == t.height())
        return up.texture;
    if (up.texture && (up.width != t.width() || up.height != t.height())) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    up.version = t.Version();
    up.width = t.width();
    up.height = t.height();
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        if (!up.texture) {
            Log::Write("Texture '" + t.name + "' " + std::to_string(t.width()) + "x" +
                       std::to_string(t.height()) + " not drawn: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        up.smooth = up.linear = t.smooth;
        SDL_SetTextureScaleMode(up.texture, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    UploadRows(up.texture, t);
    return up.texture;
}

SDL_Texture* SdlDrawer::FindPart(const Texture& t, const SDL_Rect& src) {
    const PartKey key{&t, src.x, src.y, src.w, src.h};
    Upload& up = partUploads_[key];
    up.lastFrame = frame_;
    if (up.texture && up.version == t.Version() && up.smooth == t.smooth) return up.texture;
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, src.w, src.h);
        if (!up.texture) {
            Log::Write("Texture '" + t.name + "' part " + std::to_string(src.w) + "x" +
                       std::to_string(src.h) + " not drawn: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
    }
    up.version = t.Version();
    up.width = src.w;
    up.height = src.h;
    up.smooth = up.linear = t.smooth;
    SDL_SetTextureScaleMode(up.texture, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    UploadRows(up.texture, t, src);
    return up.texture;
}

// SDL's rows run top-down, ours bottom-up: the rows go up turned over, a strip at a time, so that
// nothing near the size of a capture page is held beside it while it goes. from: the texels
// (rows from the top) that go, all of them when empty.
void SdlDrawer::UploadRows(SDL_Texture* texture, const Texture& t, SDL_Rect from) {
    if (from.w <= 0 || from.h <= 0) from = {0, 0, t.width(), t.height()};
    const int w = from.w, h = from.h;
    if (w <= 0 || h <= 0) return;
    const size_t rowTexels = static_cast<size_t>(w);
    const int rows = static_cast<int>(std::max<size_t>(1, kStripBytes / (rowTexels * 4)));
    strip_.resize(static_cast<size_t>(std::min(rows, h)) * rowTexels);
    for (int y0 = 0; y0 < h; y0 += rows) {
        const int n = std::min(rows, h - y0);
        for (int k = 0; k < n; ++k)
            std::memcpy(strip_.data() + static_cast<size_t>(k) * rowTexels,
                        t.Data() +
                            static_cast<size_t>(t.height() - 1 - (from.y + y0 + k)) *
                                static_cast<size_t>(t.width()) +
                            from.x,
                        rowTexels * 4);
        const SDL_Rect rect{0, y0, w, n};
        if (SDL_UpdateTexture(texture, &rect, strip_.data(), w * 4) != 0) {
            Log::Write("Texture '" + t.name + "' not uploaded: " + SDL_GetError());
            return;
        }
    }
}

bool SdlDrawer::TakesPart(const Texture& t, const SDL_Rect& src) const {
    return surface_ && int64_t(src.w) * src.h * 4 <= int64_t(t.width()) * t.height();
}

bool SdlDrawer::Holds(const Texture& t) const {
    const auto it = cache_.find(&t);
    return it != cache_.end() && it->second.texture != nullptr;
}

void SdlDrawer::Keep(const Texture& t) {
    if (const auto it = cache_.find(&t); it != cache_.end()) it->second.lastFrame = frame_;
}

// Queues the item's quad for the next Flush, its texture's rows counted from the top.
void SdlDrawer::AddQuad(const DrawItem& item, const SDL_Color& c) {
    const int base = static_cast<int>(vertices_.size());
    for (int k = 0; k < 4; ++k)
        vertices_.push_back(
            {{item.pos[k].x, item.pos[k].y}, c, {item.uv[k].x, 1.0f - item.uv[k].y}});
    for (int k : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + k);
}

void SdlDrawer::Flush(SDL_Texture* texture) {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

namespace {
bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}
bool InUnit(float v) {
    return v >= -1e-4f && v <= 1.0001f;
}
} // namespace

// Where an upright quad lands on whole pixels (each edge snapped on its own, so quads that share
// an edge share the pixel boundary too: no seam and no double blend between neighbours) and the
// texels it takes. Upright::Other for a quad that is not upright or wraps its texture.
SdlDrawer::Upright SdlDrawer::UprightRects(const DrawItem& item, int tw, int th, SDL_Rect& dst,
                                           SDL_Rect& src, int& flip) {
    const Vec2* p = item.pos;
    const Vec2* t = item.uv;
    if (!Near(p[0].y, p[1].y) || !Near(p[2].y, p[3].y) || !Near(p[0].x, p[3].x) ||
        !Near(p[1].x, p[2].x))
        return Upright::Other;
    if (!Near(t[0].y, t[1].y) || !Near(t[2].y, t[3].y) || !Near(t[0].x, t[3].x) ||
        !Near(t[1].x, t[2].x))
        return Upright::Other;
    const int x0 = static_cast<int>(std::lround(std::min(p[0].x, p[1].x)));
    const int x1 = static_cast<int>(std::lround(std::max(p[0].x, p[1].x)));
    const int y0 = static_cast<int>(std::lround(std::min(p[0].y, p[3].y)));
    const int y1 = static_cast<int>(std::lround(std::max(p[0].y, p[3].y)));
    dst = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return Upright::Nothing; // covers no pixel centre
    if (!item.texture) return Upright::Fill;
    const float u0 = t[0].x, u1 = t[1].x, v0 = t[0].y, v1 = t[3].y;
    if (!InUnit(u0) || !InUnit(u1) || !InUnit(v0) || !InUnit(v1)) return Upright::Other; // wraps
    src = SDL_Rect{static_cast<int>(std::lround(std::min(u0, u1) * tw)),
                   static_cast<int>(std::lround((1.0f - std::max(v0, v1)) * th)), 0, 0};
    src.w = static_cast<int>(std::lround(std::max(u0, u1) * tw)) - src.x;
    src.h = static_cast<int>(std::lround((1.0f - std::min(v0, v1)) * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return Upright::Other;
    flip = SDL_FLIP_NONE;
    if ((p[1].x < p[0].x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
    if ((p[3].y > p[0].y) != (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
    return Upright::Copy;
}

// With SDL's software renderer, upright quads (pieces, pictures, panels, text) go through a scaled
// copy or a filled rectangle: it rasterises general triangles several times slower than it blits,
// and garbles large textures on that path. Accelerated renderers take the exact float geometry.
// A texture reaches SDL only here, when the direct writes cannot take the copy.
bool SdlDrawer::DrawUpright(const DrawItem& item, SDL_Color c) {
    const Texture* t = item.texture;
    SDL_Rect dst{}, src{};
    int flip = SDL_FLIP_NONE;
    const Upright kind =
        UprightRects(item, t ? t->width() : 0, t ? t->height() : 0, dst, src, flip);
    if (kind == Upright::Other) return false;
    if (kind == Upright::Nothing) return true;
    if (!t) {
        Flush(batchTexture_);
        if (FillDirect(item, dst, c, dst)) return true;
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    Flush(batchTexture_);
    if (CopyDirect(item, src, dst, flip, c, dst)) return true;
    // Where the direct writes draw the rest of a texture (a capture page's other pieces), SDL
    // gets only the texels of this copy: a piece across the screen's edge does not make it a
    // copy of the whole page.
    SDL_Texture* texture = nullptr;
    if (TakesPart(*t, src)) {
        texture = FindPart(*t, src);
        src.x = src.y = 0;
    } else {
        texture = Find(*t);
        handed_ = true;
    }
    if (!texture) return true; // its upload failed: left out, as any item SDL cannot draw
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0, nullptr,
                     static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

namespace {

// x / 255 by a multiply, for every product of two channels (GCC divides here otherwise).
constexpr Uint32 By255(Uint32 x) {
    return (x * 32897u) >> 23;
}
constexpr bool By255Exact() {
    for (Uint32 x = 0; x <= 255 * 255; ++x)
        if (By255(x) != x / 255) return false;
    return true;
}
static_assert(By255Exact());

// Enlarged or shrunk as ChooseSampling decides for a hard-edged texture.
bool Enlarged(const SDL_Rect& src, const SDL_Rect& dst) {
    return ChooseSampling(false, false, src.w, src.h, dst.w, dst.h).filter == Filter::Linear;
}

// A copy the screen takes at about its own size, neither the same size nor shrunk by more than
// a half each way. Pieces that fit, each copied nearest from its own tile with its own steps from
// its own whole-pixel corner, can each miss the pixel on their seam, which then shows the table
// (at the closest zoom of an 18 x 18 board, 8 texels a unit shrunk 1.25x, a dot on most joints).
bool NearItsSize(const SDL_Rect& src, const SDL_Rect& dst) {
    return (src.w != dst.w || src.h != dst.h) && int64_t(src.w) * 2 <= int64_t(dst.w) * 3 &&
           int64_t(src.h) * 2 <= int64_t(dst.h) * 3;
}

// The most texels one pixel of a shrunk copy averages: their sums stay within 32 bits.
constexpr int64_t kMostTexelsAPixel = 65536;

// Averaged: the whole table of a big board, each pixel the mean of the texels it covers.
bool Shrunk(const SDL_Rect& src, const SDL_Rect& dst) {
    return ChooseSampling(false, false, src.w, src.h, dst.w, dst.h).filter == Filter::Average &&
           int64_t(src.w / dst.w + 1) * (src.h / dst.h + 1) <= kMostTexelsAPixel;
}

bool Inside(const SDL_Rect& r, const SDL_Rect& bounds) {
    return r.x >= bounds.x && r.y >= bounds.y && r.x + r.w <= bounds.x + bounds.w &&
           r.y + r.h <= bounds.y + bounds.h;
}

} // namespace

// Enlarged copies, and those of cut-edge textures near their size (interpolated, whose quarter
// rule covers every seam of pieces that fit), unless shrunk copies are to be SDL's nearest ones.
bool SdlDrawer::Interpolated(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst) const {
    return Enlarged(src, dst) || (averageShrunk_ && t.cutEdges && NearItsSize(src, dst));
}

// An opaque rectangle: what a blended fill of full alpha leaves is the colour itself.
bool SdlDrawer::FillDirect(const DrawItem& item, const SDL_Rect& dst, SDL_Color c,
                           const SDL_Rect& limit) {
    if (!surface_ || c.a != 255) return false;
    SDL_Rect area{0, 0, surface_->w, surface_->h};
    if (!SDL_IntersectRect(&area, &dst, &area)) return true;
    if (!SDL_IntersectRect(&area, &limit, &area)) return true;
    if (item.clip) {
        const SDL_Rect clip = ClipOf(item);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    SDL_RenderFlush(renderer_); // what SDL has queued lies below
    const Uint32 argb = 0xff000000u | Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                              static_cast<size_t>(y) * surface_->pitch);
        std::fill(row + area.x, row + area.x + area.w, argb);
    }
    return true;
}

// An untinted nearest-texel copy that lies wholly on the surface and inside its clip: the same
// pixels as SDL's software path (a nearest stretch of the source rectangle to the destination
// size in 16.16 steps from half a step, then SDL's blend, whose rounding differs between scaled
// and same-size copies), with transparent texels skipped and opaque ones copied.
bool SdlDrawer::CopyDirect(const DrawItem& item, const SDL_Rect& src, const SDL_Rect& dst, int flip,
                           SDL_Color c, const SDL_Rect& limit) {
    const Texture* t = item.texture;
    if (!surface_ || !t || t->smooth || flip != SDL_FLIP_NONE) return false;
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
    if (!Inside(src, {0, 0, t->width(), t->height()})) return false;
    if (const bool enlarged = Interpolated(*t, src, dst);
        enlarged || (averageShrunk_ && Shrunk(src, dst))) {
        // SDL has no such copy to match, so it may reach past the screen or its clip: at the
        // closest zoom most pieces do.
        SDL_RenderFlush(renderer_);
        SDL_Rect part{0, 0, surface_->w, surface_->h};
        if (!SDL_IntersectRect(&part, &dst, &part) || !SDL_IntersectRect(&part, &limit, &part))
            return true;
        if (item.clip) {
            const SDL_Rect clip = ClipOf(item);
            if (!SDL_IntersectRect(&part, &clip, &part)) return true;
        }
        if (enlarged) {
            const Vec2* q = item.pos;
            const float x0 = std::min(q[0].x, q[1].x), y0 = std::min(q[0].y, q[3].y);
            const SDL_FRect exact{x0, y0, std::max(q[0].x, q[1].x) - x0,
                                  std::max(q[0].y, q[3].y) - y0};
            CopyBilinear(*t, src, dst, exact, part);
        } else
            CopyBox(*t, src, dst, part);
        return true;
    }
    if (!Inside(dst, {0, 0, surface_->w, surface_->h})) return false;
    if (item.clip && !Inside(dst, ClipOf(item))) return false;
    SDL_RenderFlush(renderer_);
    const bool scaled = src.w != dst.w || src.h != dst.h;
    const Uint32 incx = (Uint32(src.w) << 16) / Uint32(dst.w);
    const Uint32 incy = (Uint32(src.h) << 16) / Uint32(dst.h);
    // Only the part inside limit is written, with the steps the whole copy would take there.
    SDL_Rect part;
    if (!SDL_IntersectRect(&dst, &limit, &part)) return true;
    const int fromX = part.x - dst.x, toX = fromX + part.w;
    const int fromY = part.y - dst.y, toY = fromY + part.h;
    // SDL's rows run top-down, ours bottom-up.
    const auto rowAt = [&](Uint32 py) {
        return t->Data() +
               static_cast<size_t>(t->height() - 1 - (src.y + int(py >> 16))) *
                   static_cast<size_t>(t->width()) +
               src.x;
    };
    // A texture made finer than the screen (a big board's capture, seen whole) is read a texel
    // here and there, a row of it far from the next: the rows to come are asked for a few rows
    // ahead, so that their waits for memory overlap (a whole draw of 2,500 pieces waited on them
    // for most of its time).
    const bool sparse = incy > (Uint32(1) << 16) || incx > (Uint32(2) << 16);
    const Uint32 firstX = (incx / 2 + incx * Uint32(fromX)) >> 16;
    const Uint32 lastX = (incx / 2 + incx * Uint32(toX - 1)) >> 16;
    constexpr int kRowsAhead = 6;
    const auto ask = [&](int y) {
        if (y >= toY) return;
        const auto* row = reinterpret_cast<const char*>(rowAt(incy / 2 + incy * Uint32(y)));
        for (Uint32 b = firstX * 4; b <= lastX * 4; b += 64)
            __builtin_prefetch(row + b);
        __builtin_prefetch(row + lastX * 4);
        // And the surface's row, which the blend reads.
        const auto* to = static_cast<const char*>(surface_->pixels) +
                         static_cast<size_t>(dst.y + y) * surface_->pitch +
                         static_cast<size_t>(dst.x + fromX) * 4;
        __builtin_prefetch(to, 1);
        __builtin_prefetch(to + static_cast<size_t>(toX - fromX - 1) * 4, 1);
    };
    if (sparse)
        for (int y = fromY; y < fromY + kRowsAhead; ++y)
            ask(y);
    Uint32 posy = incy / 2 + incy * Uint32(fromY);
    for (int y = fromY; y < toY; ++y, posy += incy) {
        if (sparse) ask(y + kRowsAhead);
        const uint32_t* in = rowAt(posy);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                              static_cast<size_t>(dst.y + y) * surface_->pitch) +
                    dst.x;
        Uint32 posx = incx / 2 + incx * Uint32(fromX);
        for (int x = fromX; x < toX; ++x, posx += incx) {
            const Uint32 s = in[posx >> 16];
            const Uint32 alpha = s >> 24;
            if (alpha == 0) continue;
            if (alpha == 255) {
                out[x] = s;
                continue;
            }
            const Uint32 d = out[x], keep = 255 - alpha;
            if (scaled) {
                // Premultiplied, then over: each step divided by 255 and cut.
                auto mix = [&](int shift) {
                    return (By255(((s >> shift) & 0xff) * alpha) +
                            By255(keep * ((d >> shift) & 0xff)))
                           << shift;
                };
                out[x] = (alpha + By255(keep * (d >> 24))) << 24 | mix(16) | mix(8) | mix(0);
            } else {
                // Each channel's two products shifted down apart.
                auto mix = [&](int shift) {
                    return ((((s >> shift) & 0xff) * alpha >> 8) +
                            (((d >> shift) & 0xff) * keep >> 8))
                           << shift;
                };
                out[x] = ((255 * alpha >> 8) + ((d >> 24) * keep >> 8)) << 24 | mix(16) | mix(8) |
                         mix(0);
            }
        }
    }
    return true;
}

// Each pixel's centre is taken back into the source rectangle, in texels from its corner with the
// texel centres at whole numbers, and the four texels around it are mixed by how near they lie
// (in 256ths each way), held at the rectangle's edge. A pixel whose centre lands on
// a texel's centre gets that texel exactly. Colours are mixed in proportion to their alpha (a
// clear texel's colour counts for nothing, so no dark rim), then laid over the surface as the
// nearest copy lays a texel. A texture of cut edges gets the mixed colour, opaque, wherever the
// mixed alpha reaches a quarter, and nothing elsewhere: pieces that fit have alphas that add up to
// one on every texel, so wherever two, three or four of them meet one reaches a quarter and no
// pixel between them shows what lies below (at a half, the pixels where four pieces' corners meet
// would); where two cover a pixel the one in front shows, as with any overlap. A piece alone is a
// quarter of a texel fuller each side than its cut.
void SdlDrawer::CopyBilinear(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst,
                             const SDL_FRect& exact, const SDL_Rect& part) {
    // Where pixel i (from the destination's corner) of n falls among m texels. The pixels are the
    // rounded rectangle's, but each is taken back through the quad's own rectangle (its corner
    // at0 and its size in pixels), not the rounded one: pieces side by side then read the texels
    // of one world point at a pixel's centre, so their alphas there add up to one and the quarter
    // rule covers their seam whatever fractions of a pixel their corners stand at.
    const auto tap = [](int i, int n, int m, int corner, float at0, float size) {
        int64_t at = 0; // 16.16, texel centres whole
        if (float(corner) == at0 && float(n) == size)
            at = ((int64_t(2 * i + 1) * m) << 15) / n - 32768;
        else
            at = static_cast<int64_t>(std::floor(
                ((double(corner) + i + 0.5 - double(at0)) * m / double(size) - 0.5) * 65536.0));
        at = std::clamp<int64_t>(at, 0, int64_t(m - 1) << 16);
        const int first = static_cast<int>(at >> 16);
        return Tap{first, std::min(first + 1, m - 1), static_cast<Uint32>((at >> 8) & 0xff)};
    };
    const auto tapX = [&](int i) { return tap(i, dst.w, src.w, dst.x, exact.x, exact.w); };
    const auto tapY = [&](int i) { return tap(i, dst.h, src.h, dst.y, exact.y, exact.h); };
    const int fromX = part.x - dst.x, toX = fromX + part.w;
    taps_.resize(static_cast<size_t>(part.w));
    for (int x = fromX; x < toX; ++x)
        taps_[static_cast<size_t>(x - fromX)] = tapX(x);
    const uint32_t* data = t.Data();
    const auto rowAt = [&](int r) { // SDL's rows run top-down, ours bottom-up
        return data + static_cast<size_t>(t.height() - 1 - (src.y + r)) * size_t(t.width()) + src.x;
    };
    const bool cut = t.cutEdges;
    // A tile is mostly clear around its piece: each source row's span of texels that are not
    // (found once a copy, for the rows it reads) bounds the pixels worth mixing.
    const int fromY = part.y - dst.y, toY = fromY + part.h;
    SpanRows(t, src, tapY(fromY).first, tapY(toY - 1).second, taps_.front().first,
             taps_.back().second);
    for (int y = fromY; y < toY; ++y) {
        const Tap ty = tapY(y);
        const uint32_t* upper = rowAt(ty.first);
        const uint32_t* lower = rowAt(ty.second);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                              static_cast<size_t>(dst.y + y) * surface_->pitch) +
                    dst.x;
        const Uint32 wy = ty.weight;
        const auto& a = spans_[static_cast<size_t>(ty.first)];
        const auto& b = spans_[static_cast<size_t>(ty.second)];
        const int lo = std::min(a.first, b.first), hi = std::max(a.second, b.second);
        if (lo > hi) continue; // both rows clear
        // The pixels with a texel of the span among their four (the taps only grow along a row).
        const auto begin = taps_.begin();
        const int x0 =
            fromX +
            static_cast<int>(std::partition_point(begin, taps_.end(),
                                                  [&](const Tap& k) { return k.second < lo; }) -
                             begin);
        const int x1 =
            fromX +
            static_cast<int>(std::partition_point(begin, taps_.end(),
                                                  [&](const Tap& k) { return k.first <= hi; }) -
                             begin);
        for (int x = x0; x < x1; ++x) {
            const Tap& tx = taps_[static_cast<size_t>(x - fromX)];
            const Uint32 p[4] = {upper[tx.first], upper[tx.second], lower[tx.first],
                                 lower[tx.second]};
            const Uint32 w[4] = {(256 - tx.weight) * (256 - wy), tx.weight * (256 - wy),
                                 (256 - tx.weight) * wy, tx.weight * wy};
            Uint32 alpha = 0; // in 65536ths of a unit
            for (int k = 0; k < 4; ++k)
                alpha += w[k] * (p[k] >> 24);
            if (alpha == 0) continue;
            if (alpha == 255u << 16) { // all four opaque: their colours' mean
                Uint32 mixed = 0xff000000u;
                for (int shift : {16, 8, 0}) {
                    Uint32 sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += w[k] * ((p[k] >> shift) & 0xff);
                    mixed |= ((sum + 32768) >> 16) << shift;
                }
                out[x] = mixed;
                continue;
            }
            // Each colour by its weight and its alpha: at most 255 * 255 * 65536, within 32 bits.
            Uint32 sums[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const Uint32 a = p[k] >> 24;
                sums[0] += w[k] * a * ((p[k] >> 16) & 0xff);
                sums[1] += w[k] * a * ((p[k] >> 8) & 0xff);
                sums[2] += w[k] * a * (p[k] & 0xff);
            }
            if (cut) {
                if (alpha * 4 < 255u << 16) continue;
                out[x] = 0xff000000u | ((sums[0] + alpha / 2) / alpha) << 16 |
                         ((sums[1] + alpha / 2) / alpha) << 8 | ((sums[2] + alpha / 2) / alpha);
                continue;
            }
            // Premultiplied, then over, divided by 255 and cut as the nearest copy's blend.
            const Uint32 a = (alpha + 32768) >> 16, keep = 255 - a, d = out[x];
            if (a == 0) continue;
            const auto mix = [&](Uint32 sum, int shift) {
                return (By255((sum + 32768) >> 16) + By255(keep * ((d >> shift) & 0xff))) << shift;
            };
            out[x] = (a + By255(keep * (d >> 24))) << 24 | mix(sums[0], 16) | mix(sums[1], 8) |
                     mix(sums[2], 0);
        }
    }
}

// Rows first to last of the source rectangle: the span of each one's texels that are not clear,
// among its columns from to to (those the pixels drawn read).
void SdlDrawer::SpanRows(const Texture& t, const SDL_Rect& src, int first, int last, int from,
                         int to) {
    spans_.resize(static_cast<size_t>(src.h));
    const auto rowAt = [&](int r) {
        return t.Data() + static_cast<size_t>(t.height() - 1 - (src.y + r)) * size_t(t.width()) +
               src.x;
    };
    // A tile's rows lie a page's width apart, each a wait for memory at the whole table: the rows
    // to come are asked for a few ahead, all their columns read here, so that their waits overlap.
    constexpr int kRowsAhead = 6;
    const auto ask = [&](int r) {
        const auto* bytes = reinterpret_cast<const char*>(rowAt(r));
        for (int b = from * 4; b < to * 4; b += 64)
            __builtin_prefetch(bytes + b);
        __builtin_prefetch(bytes + to * 4);
    };
    for (int r = first; r <= std::min(last, first + kRowsAhead - 1); ++r)
        ask(r);
    for (int r = first; r <= last; ++r) {
        if (r + kRowsAhead <= last) ask(r + kRowsAhead);
        const uint32_t* row = rowAt(r);
        // Eight texels at a time over the clear margins (a shrunk copy reads every row of its
        // tile), then one at a time.
        const auto clear8 = [](const uint32_t* p) {
            return ((p[0] | p[1] | p[2] | p[3] | p[4] | p[5] | p[6] | p[7]) >> 24) == 0;
        };
        int lo = from, hi = to;
        while (lo + 7 <= hi && clear8(row + lo))
            lo += 8;
        while (lo <= hi && (row[lo] >> 24) == 0)
            ++lo;
        while (hi - 7 >= lo && clear8(row + hi - 7))
            hi -= 8;
        while (hi >= lo && (row[hi] >> 24) == 0)
            --hi;
        spans_[static_cast<size_t>(r)] = {lo, lo > hi ? -1 : hi}; // a clear row joins as nothing
    }
}

// The texels of the source rectangle are shared out among the pixels, each texel to the pixel its
// centre falls in (three or more each way, as the copy shrinks to a third or less), and each pixel
// gets their mean, colours weighted by alpha, so nothing of a neighbouring tile is ever read and a
// block of one texel repeated gives that texel's own blend. A texture of cut edges gets the mean
// colour, opaque, where its texels are at least a quarter covered, and nothing elsewhere: as for
// the enlarged copy, where pieces that fit meet one of them reaches a quarter, so their seams show
// no dot of the table. Other textures are blended with the mean alpha.
void SdlDrawer::CopyBox(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst,
                        const SDL_Rect& part) {
    // The first texel of pixel i of n over m texels: the first whose centre is not left of it.
    const auto start = [](int i, int n, int m) {
        return static_cast<int>((int64_t(2 * i) * m + n - 1) / (int64_t(2) * n));
    };
    const int fromX = part.x - dst.x, toX = fromX + part.w;
    const int fromY = part.y - dst.y, toY = fromY + part.h;
    starts_.resize(static_cast<size_t>(part.w) + 1);
    for (int x = fromX; x <= toX; ++x)
        starts_[static_cast<size_t>(x - fromX)] = start(x, dst.w, src.w);
    SpanRows(t, src, start(fromY, dst.h, src.h), start(toY, dst.h, src.h) - 1, starts_.front(),
             starts_.back() - 1);
    const uint32_t* data = t.Data();
    const bool cut = t.cutEdges;
    for (int y = fromY; y < toY; ++y) {
        const int r0 = start(y, dst.h, src.h), r1 = start(y + 1, dst.h, src.h);
        int lo = src.w, hi = -1;
        for (int r = r0; r < r1; ++r) {
            lo = std::min(lo, spans_[static_cast<size_t>(r)].first);
            hi = std::max(hi, spans_[static_cast<size_t>(r)].second);
        }
        if (lo > hi) continue; // every row clear
        // The pixels whose texels reach into the span (pixel x holds starts_[x] up to the next).
        const auto begin = starts_.begin();
        const int x0 =
            fromX + static_cast<int>(std::partition_point(begin + 1, starts_.end(),
                                                          [&](int s) { return s <= lo; }) -
                                     (begin + 1));
        const int x1 =
            fromX + static_cast<int>(std::partition_point(begin, starts_.end() - 1,
                                                          [&](int s) { return s <= hi; }) -
                                     begin);
        // Down the pixel row's texel rows first, a sum a texel column (one pass along each row,
        // which the compiler does several columns at a time), then across each pixel's columns.
        const int from = starts_[static_cast<size_t>(x0 - fromX)];
        const int to = starts_[static_cast<size_t>(x1 - fromX)];
        const size_t width = static_cast<size_t>(to - from);
        sums_.assign(4 * width, 0);
        Uint32* const sumA = sums_.data();
        Uint32* const sumR = sumA + width;
        Uint32* const sumG = sumR + width;
        Uint32* const sumB = sumG + width;
        for (int r = r0; r < r1; ++r) {
            const uint32_t* row =
                data + static_cast<size_t>(t.height() - 1 - (src.y + r)) * size_t(t.width()) +
                size_t(src.x + from);
            for (size_t c = 0; c < width; ++c) {
                const Uint32 p = row[c], a = p >> 24;
                sumA[c] += a;
                sumR[c] += a * ((p >> 16) & 0xff);
                sumG[c] += a * ((p >> 8) & 0xff);
                sumB[c] += a * (p & 0xff);
            }
        }
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                              static_cast<size_t>(dst.y + y) * surface_->pitch) +
                    dst.x;
        const Uint32 rows = Uint32(r1 - r0);
        for (int x = x0; x < x1; ++x) {
            const int c0 = starts_[static_cast<size_t>(x - fromX)];
            const int c1 = starts_[static_cast<size_t>(x - fromX) + 1];
            Uint32 alpha = 0, red = 0, green = 0, blue = 0; // alpha, and each colour by its alpha
            for (size_t c = size_t(c0 - from); c < size_t(c1 - from); ++c) {
                alpha += sumA[c];
                red += sumR[c];
                green += sumG[c];
                blue += sumB[c];
            }
            if (alpha == 0) continue;
            const Uint32 n = rows * Uint32(c1 - c0), full = 255 * n;
            if (cut || alpha == full) {
                if (alpha * 4 < full) continue;
                const Uint32 half = alpha / 2;
                out[x] = 0xff000000u | ((red + half) / alpha) << 16 |
                         ((green + half) / alpha) << 8 | ((blue + half) / alpha);
                continue;
            }
            // The mean, premultiplied, then over, divided by 255 and cut as the nearest copy's
            // blend (which a block of one texel gives exactly).
            const Uint32 a = (alpha + n / 2) / n, keep = 255 - a, d = out[x];
            if (a == 0) continue;
            const auto mix = [&](Uint32 sum, int shift) {
                return (By255((sum + n / 2) / n) + By255(keep * ((d >> shift) & 0xff))) << shift;
            };
            out[x] =
                (a + By255(keep * (d >> 24))) << 24 | mix(red, 16) | mix(green, 8) | mix(blue, 0);
        }
    }
}

// On a GPU, the look sheets the screen enlarges are sampled linearly as our own writes interpolate
// them (a texture has one scale mode a frame: the last of its items decides, all of them drawn at
// one zoom). The capture stays nearest there: the GPU would mix its edges with straight alpha, so
// two pieces that fit would let the table through between them, and a piece's rim would darken
// towards its clear texels' colour. A linear sample at a tile's edge reads half of the
// neighbouring tile's edge texel, which in the sheets is clear or the faintest shadow.
void SdlDrawer::ScaleForSize(const DrawItem& item, SDL_Texture* texture) {
    Upload& up = cache_[item.texture];
    const float w = std::fabs(item.pos[1].x - item.pos[0].x);
    const float h = std::fabs(item.pos[3].y - item.pos[0].y);
    const float tw = std::fabs(item.uv[1].x - item.uv[0].x) * float(up.width);
    const float th = std::fabs(item.uv[3].y - item.uv[0].y) * float(up.height);
    const bool linear = !item.texture->cutEdges &&
                        ChooseSampling(false, false, tw, th, w, h).filter == Filter::Linear;
    if (linear == up.linear) return;
    Flush(batchTexture_);
    SDL_RenderFlush(renderer_); // what is queued keeps the sampling it was drawn with
    up.linear = linear;
    SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool SameDrawItem(const DrawItem& a, const DrawItem& b) {
    for (int k = 0; k < 4; ++k)
        if (a.pos[k].x != b.pos[k].x || a.pos[k].y != b.pos[k].y || a.uv[k].x != b.uv[k].x ||
            a.uv[k].y != b.uv[k].y)
            return false;
    if (a.texture != b.texture || !(a.color == b.color) || a.clip != b.clip) return false;
    return !a.clip ||
           (a.clipRect.x == b.clipRect.x && a.clipRect.y == b.clipRect.y &&
            a.clipRect.width == b.clipRect.width && a.clipRect.height == b.clipRect.height);
}

namespace {

// Every pixel an item may touch, with a pixel to spare.
SDL_Rect Bounds(const DrawItem& item) {
    float x0 = item.pos[0].x, x1 = x0, y0 = item.pos[0].y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, item.pos[k].x);
        x1 = std::max(x1, item.pos[k].x);
        y0 = std::min(y0, item.pos[k].y);
        y1 = std::max(y1, item.pos[k].y);
    }
    const auto lo = [](float v) { return static_cast<int>(std::max(-1e6f, std::floor(v))) - 1; };
    const auto hi = [](float v) { return static_cast<int>(std::min(1e6f, std::ceil(v))) + 1; };
    return {lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
}

} // namespace

void SdlDrawer::Remember(const DrawList& list) {
    drawn_ = list;
    drawnBySdl_.swap(bySdl_);
    drawnVersions_.resize(list.size());
    drawnBounds_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        drawnVersions_[i] = list[i].texture ? list[i].texture->Version() : 0;
        drawnBounds_[i] = Bounds(list[i]);
    }
    drawnClear_ = Renderer::clearColor;
    drawnSurface_ = surface_;
    drawnPixels_ = surface_ ? surface_->pixels : nullptr;
    drawnW_ = surface_ ? surface_->w : 0;
    drawnH_ = surface_ ? surface_->h : 0;
    remembered_ = surface_ != nullptr;
}

namespace {

bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

// Puts r among the areas, joining every area it meets (and what the joined area then meets).
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i)
            if (Meets(areas[i], r)) {
                SDL_UnionRect(&areas[i], &r, &r);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
    }
    areas.push_back(r);
}

} // namespace

// A frame that differs from the one on the surface in a few items (a piece dragged over a still
// board, a clock's label) is drawn again only where those items were and are: every such place is
// an area of its own (a piece at the bottom and a label at the top do not make one area over
// most of the screen), and in each area everything there is drawn anew, in order, cut to it, by
// the same direct writes, so the pixels are those of a whole draw. Only when every item that
// reaches an area is one the direct writes draw wholly, or lies wholly in the area.
SdlDrawer::Redraw SdlDrawer::DrawChangedPart(const DrawList& list) {
    if (!remembered_ || !surface_ || surface_ != drawnSurface_ ||
        surface_->pixels != drawnPixels_ || surface_->w != drawnW_ || surface_->h != drawnH_ ||
        !(Renderer::clearColor == drawnClear_) || list.size() != drawn_.size())
        return Redraw::Whole;
    const SDL_Rect screen{0, 0, surface_->w, surface_->h};
    areas_.clear();
    changed_.clear();
    const auto add = [&](const SDL_Rect& b) {
        SDL_Rect r;
        if (SDL_IntersectRect(&b, &screen, &r)) AddArea(areas_, r);
    };
    // SDL keeps its copy of a texture while an item it drew from it stays on the surface, as a
    // whole draw would keep it; what only the direct writes draw is let go. Each is looked up
    // once (the items take turns among a few, so a small table of those seen spares most
    // look-ups).
    std::array<const Texture*, 64> seen{};
    for (size_t i = 0; i < list.size(); ++i) {
        const uint64_t version = list[i].texture ? list[i].texture->Version() : 0;
        if (SameDrawItem(list[i], drawn_[i]) && version == drawnVersions_[i]) {
            if (const Texture* t = list[i].texture; t && drawnBySdl_[i]) {
                const size_t slot = (reinterpret_cast<uintptr_t>(t) >> 4) % seen.size();
                if (seen[slot] != t) {
                    seen[slot] = t;
                    Keep(*t);
                }
            }
            continue;
        }
        drawnBySdl_[i] = false; // until it is drawn again below
        changed_.push_back(i);
        add(drawnBounds_[i]);
        add(Bounds(list[i]));
        // Scattered changes past a few dozen places (the view panned) are kept as one area, as
        // they are likely a whole draw anyway.
        if (areas_.size() > 32) {
            SDL_Rect all = areas_.front();
            for (const SDL_Rect& r : areas_)
                SDL_UnionRect(&all, &r, &all);
            areas_.assign(1, all);
        }
    }
    // From here on what is kept is the new list's: only the changed items differ.
    for (size_t i : changed_)
        drawnBounds_[i] = Bounds(list[i]);
    const auto keepChanged = [&] {
        for (size_t i : changed_) {
            drawn_[i] = list[i];
            drawnVersions_[i] = list[i].texture ? list[i].texture->Version() : 0;
        }
    };
    if (areas_.empty()) { // the surface already shows this list (what changed is off it)
        keepChanged();
        return Redraw::Nothing;
    }
    const std::vector<SDL_Rect>& bounds = drawnBounds_;
    // What SDL draws (tinted, smooth, translucent fills, turned quads) cannot be cut to an area
    // here, so an area grows until it holds each such item that reaches it whole; SDL then draws
    // it under its own clip only, exactly as in a whole draw.
    const auto tooLarge = [&] {
        int64_t area = 0;
        for (const SDL_Rect& r : areas_)
            area += int64_t(r.w) * r.h;
        return area * 2 > int64_t(screen.w) * screen.h;
    };
    for (bool grown = true; grown;) {
        grown = false;
        if (tooLarge()) return Redraw::Whole;
        parts_.clear();
        for (size_t i = 0; i < list.size() && !grown; ++i) {
            const DrawItem& item = list[i];
            const SDL_Rect& b = bounds[i];
            bool reaches = false;
            for (const SDL_Rect& r : areas_)
                reaches = reaches || Meets(b, r);
            if (!reaches) continue;
            if (item.clip && (ClipOf(item).w == 0 || ClipOf(item).h == 0)) continue;
            const Texture* t = item.texture;
            SDL_Rect dst{}, src{};
            int flip = SDL_FLIP_NONE;
            const Upright kind =
                UprightRects(item, t ? t->width() : 0, t ? t->height() : 0, dst, src, flip);
            const SDL_Color c = ColourOf(item);
            if (kind == Upright::Nothing) continue;
            const bool direct =
                (kind == Upright::Fill && c.a == 255) ||
                (kind == Upright::Copy && !t->smooth && flip == SDL_FLIP_NONE && c.r == 255 &&
                 c.g == 255 && c.b == 255 && c.a == 255 &&
                 (Interpolated(*t, src, dst) || (averageShrunk_ && Shrunk(src, dst)) ||
                  (Inside(dst, screen) && (!item.clip || Inside(dst, ClipOf(item))))) &&
                 Inside(src, {0, 0, t->width(), t->height()}));
            if (!direct) {
                if (t && !(kind == Upright::Copy && TakesPart(*t, src))) {
                    if (!Find(*t)) return Redraw::Whole; // a failed upload: a whole draw skips it
                    drawnBySdl_[i] = true;
                }
                SDL_Rect whole;
                if (!SDL_IntersectRect(&b, &screen, &whole)) continue;
                for (const SDL_Rect& r : areas_)
                    if (Meets(whole, r) && !Inside(whole, r)) {
                        AddArea(areas_, whole);
                        grown = true;
                        break;
                    }
                if (grown) break;
                parts_.push_back({&item, Upright::Other, dst, src, c, b});
                continue;
            }
            parts_.push_back({&item, kind, dst, src, c, b});
        }
    }
    SDL_RenderFlush(renderer_);
    const Color& bg = Renderer::clearColor;
    const Uint32 background =
        SDL_MapRGBA(surface_->format, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    for (const SDL_Rect& area : areas_) {
        SDL_FillRect(surface_, &area, background);
        for (const auto& p : parts_) {
            if (!Meets(p.bounds, area)) continue;
            if (p.kind == Upright::Fill) {
                FillDirect(*p.item, p.dst, p.c, area);
            } else if (p.kind == Upright::Copy) {
                CopyDirect(*p.item, p.src, p.dst, SDL_FLIP_NONE, p.c, area);
            } else {
                // Wholly inside this area, and inside no other that it reaches.
                const DrawItem& item = *p.item;
                const SDL_Rect clip = ClipOf(item);
                SDL_RenderSetClipRect(renderer_, item.clip ? &clip : nullptr);
                batchTexture_ = nullptr;
                SDL_Texture* texture = nullptr;
                if (!software_ || !DrawUpright(item, p.c)) {
                    texture = item.texture ? Find(*item.texture) : nullptr;
                    for (int k = 0; k < 4 && (texture || !item.texture); ++k)
                        vertices_.push_back({{item.pos[k].x, item.pos[k].y},
                                             p.c,
                                             {item.uv[k].x, 1.0f - item.uv[k].y}});
                    for (int k : {0, 1, 2, 0, 2, 3})
                        if (texture || !item.texture) indices_.push_back(k);
                }
                Flush(texture);
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
        }
    }
    keepChanged();
    return Redraw::Part;
}

// A GPU's cost is in its calls: the items go out in as few batches as keep the picture the same.
void SdlDrawer::DrawInBatches(const DrawList& list) {
    kept_.clear();
    keys_.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        SDL_Texture* texture = item.texture ? Find(*item.texture) : nullptr;
        if (item.texture && !texture) continue;
        if (item.clip && (ClipOf(item).w == 0 || ClipOf(item).h == 0)) continue;
        if (texture && !item.texture->smooth) ScaleForSize(item, texture);
        kept_.push_back(i);
        keys_.push_back(texture);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    batches_.Plan(list, kept_, keys_, w, h);
    for (size_t b = 0; b < batches_.count(); ++b) {
        const DrawBatches::Batch& batch = batches_[b];
        const DrawItem& first = list[batch.clipOf];
        const SDL_Rect clip = ClipOf(first);
        SDL_RenderSetClipRect(renderer_, first.clip ? &clip : nullptr);
        for (const size_t i : batch.items) {
            const DrawItem& item = list[i];
            const SDL_Color c = ColourOf(item);
            AddQuad(item, c);
        }
        Flush(static_cast<SDL_Texture*>(const_cast<void*>(batch.texture)));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlDrawer::Draw(const DrawList& list) {
    ++frame_;
    if (const Redraw r = DrawChangedPart(list); r != Redraw::Whole) {
        EvictUnused();
        return r == Redraw::Part;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Color& bg = Renderer::clearColor;
    SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer_);

    if (!software_) {
        DrawInBatches(list);
        remembered_ = false;
        EvictUnused();
        return true;
    }
    // Neighbouring items with the same texture and clip go out in one call; order is kept. A
    // batch's texture is handed to SDL only once SDL has one of its items to draw.
    const DrawItem* batchFirst = nullptr;
    const Texture* batchSource = nullptr;
    batchTexture_ = nullptr;
    bySdl_.assign(list.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        if (item.clip && (ClipOf(item).w == 0 || ClipOf(item).h == 0)) continue;
        if (!batchFirst || item.texture != batchSource || !SameClip(*batchFirst, item)) {
            Flush(batchTexture_);
            if (!batchFirst || !SameClip(*batchFirst, item)) {
                const SDL_Rect clip = ClipOf(item);
                SDL_RenderSetClipRect(renderer_, item.clip ? &clip : nullptr);
            }
            batchFirst = &item;
            batchSource = item.texture;
            batchTexture_ = nullptr;
        }
        const SDL_Color c = ColourOf(item);
        handed_ = false;
        const bool upright = DrawUpright(item, c);
        bySdl_[i] = handed_;
        if (upright) continue;
        if (item.texture && !batchTexture_) batchTexture_ = Find(*item.texture);
        if (item.texture && !batchTexture_) continue;
        bySdl_[i] = item.texture != nullptr;
        AddQuad(item, c);
    }
    Flush(batchTexture_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (surface_)
        Remember(list);
    else
        remembered_ = false;
    EvictUnused();
    return true;
}

void SdlDrawer::EvictUnused() {
    const auto evict = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastFrame >= 2) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(cache_);
    evict(partUploads_);
}

bool SdlDrawer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (ok) {
        // The screen has no transparency; a window's back buffer may leave alpha undefined.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                                  static_cast<size_t>(y) * shot->pitch);
            for (int x = 0; x < w; ++x)
                row[x] |= 0xff000000u;
        }
        // The file is closed by hand: a full disk often shows itself only when the last
        // buffered bytes are written out at the close.
        SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
        ok = out && IMG_SavePNG_RW(shot, out, 0) == 0;
        if (out && SDL_RWclose(out) != 0) ok = false;
    }
    if (!ok) Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace tess
