#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/Renderer.h"
#include "platform/backend/DrawBatches.h"

namespace tess {

// Whether two items draw the same pixels from the same texture (its contents aside).
bool SameDrawItem(const DrawItem& a, const DrawItem& b);
// A colour channel as a byte, and an item's clip as whole pixels: every drawer rounds them alike.
Uint8 Channel(float v);
SDL_Rect ClipOf(const DrawItem& item);

// Draws a DrawList through an SDL renderer, the same calls for the window and off screen. It
// hands SDL a copy of a texture only where SDL draws it: every texture on a GPU, and on the
// software renderer only those of the items its own writes cannot take.
class SdlDrawer {
  public:
    // surface: the software renderer's own target, when the drawer may write it directly.
    explicit SdlDrawer(SDL_Renderer* renderer, SDL_Surface* surface = nullptr)
        : renderer_(renderer), surface_(surface) {
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SetSurface(surface);
    }
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;
    ~SdlDrawer();

    // The software renderer's target from now on (a window's surface is made anew when the window
    // changes size); ignored unless its pixels are laid out as the direct writes expect.
    void SetSurface(SDL_Surface* surface);
    // Clears with the background colour and draws every item in order; on its own surface only
    // where the list differs from the one it shows. False when the surface already showed it.
    bool Draw(const DrawList& list);
    // Whether it knows what its surface shows (its surface takes the direct writes), so that a
    // Draw that changes nothing says so.
    bool KeepsWhatItShows() const { return surface_ != nullptr; }
    // Off: copies the screen shrinks (and cut-edge ones near their size) take the nearest texel,
    // as SDL's own path does (so that its
    // pixels can be held to SDL's).
    void AverageShrunk(bool on) { averageShrunk_ = on; }
    // Reads back what was drawn and writes it as an opaque PNG; false with a log line.
    bool SavePng(const std::string& path);
    // Whether SDL holds a copy of t's pixels (made when SDL itself draws it, dropped once a frame
    // or two goes by without it).
    bool Holds(const Texture& t) const;

  private:
    struct Upload {
        SDL_Texture* texture = nullptr; // null when the upload failed (then the item is skipped)
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
        bool smooth = true;
        bool linear = true; // its scale mode
    };
    enum class Upright { Other, Nothing, Fill, Copy };
    struct Part {
        const DrawItem* item;
        Upright kind;
        SDL_Rect dst, src;
        SDL_Color c;
        SDL_Rect bounds;
    };
    // SDL's copy of t, made or brought up to date; nullptr when it cannot be made.
    SDL_Texture* Find(const Texture& t);
    void UploadRows(SDL_Texture* texture, const Texture& t, SDL_Rect from = {});
    // SDL's copy of only the texels src of t (rows from the top).
    SDL_Texture* FindPart(const Texture& t, const SDL_Rect& src);
    // Whether SDL draws an upright copy of src from t out of a copy of those texels alone: where
    // the direct writes take the rest of the texture, and src is a small part of it.
    bool TakesPart(const Texture& t, const SDL_Rect& src) const;
    // Spares SDL's copy of t, if it has one, from this frame's eviction.
    void Keep(const Texture& t);
    void AddQuad(const DrawItem& item, const SDL_Color& c);
    void Flush(SDL_Texture* texture);
    static Upright UprightRects(const DrawItem& item, int tw, int th, SDL_Rect& dst, SDL_Rect& src,
                                int& flip);
    bool DrawUpright(const DrawItem& item, SDL_Color c);
    // The direct writes touch only the pixels inside limit.
    bool FillDirect(const DrawItem& item, const SDL_Rect& dst, SDL_Color c, const SDL_Rect& limit);
    bool CopyDirect(const DrawItem& item, const SDL_Rect& src, const SDL_Rect& dst, int flip,
                    SDL_Color c, const SDL_Rect& limit);
    // The interpolated copy of CopyDirect (Interpolated), between the four nearest texels of the
    // source rectangle (held at its edges, so a neighbouring tile never shows); exact: the quad's
    // own rectangle in pixels, of which dst is the rounding.
    void CopyBilinear(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst,
                      const SDL_FRect& exact, const SDL_Rect& part);
    // The copy of CopyDirect the screen shrinks to a third or less each way: each pixel the mean of
    // the texels of the source rectangle it covers.
    void CopyBox(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& part);
    // Whether CopyDirect interpolates the copy of src onto dst (CopyBilinear).
    bool Interpolated(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst) const;
    void SpanRows(const Texture& t, const SDL_Rect& src, int first, int last, int from, int to);
    // A texture drawn without smooth goes linear on a GPU while the screen enlarges it.
    void ScaleForSize(const DrawItem& item, SDL_Texture* texture);
    enum class Redraw { Whole, Nothing, Part };
    // Draws only what changed, when it can; Whole when the list needs a whole draw.
    Redraw DrawChangedPart(const DrawList& list);
    void Remember(const DrawList& list);
    void EvictUnused();

    SDL_Renderer* renderer_;
    // Keyed by address; the whole key (address, version, size) must match before an upload is
    // reused, and versions are unique, so a new texture at a freed address is uploaded afresh.
    std::unordered_map<const Texture*, Upload> cache_;
    struct PartKey {
        const Texture* texture;
        int x, y, w, h;
        bool operator==(const PartKey&) const = default;
    };
    struct PartHash {
        size_t operator()(const PartKey& k) const {
            size_t h = std::hash<const void*>()(k.texture);
            for (int v : {k.x, k.y, k.w, k.h})
                h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    std::unordered_map<PartKey, Upload, PartHash> partUploads_;
    uint64_t frame_ = 0;
    void DrawInBatches(const DrawList& list);
    DrawBatches batches_;
    std::vector<size_t> kept_;
    std::vector<const void*> keys_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    // The rows of an upload, turned over, go up in strips of at most this many bytes (or a row).
    static constexpr size_t kStripBytes = size_t(256) << 10;
    std::vector<uint32_t> strip_;
    bool software_ = false; // SDL's software renderer: upright quads go out as blits
    bool averageShrunk_ = true;
    // The software renderer's surface: opaque rectangles and nearest-texel copies are written
    // into it here, as SDL's software path would write them, without its per-pixel general path.
    SDL_Surface* surface_ = nullptr;
    // What the surface shows, drawn by this drawer: the list, its textures' versions, the
    // background and the surface it went to (a window's surface is made anew on a resize).
    DrawList drawn_;
    std::vector<uint64_t> drawnVersions_;
    // Which of drawn_'s items SDL drew from their texture (the rest took the direct writes), and
    // the same for the whole draw under way.
    std::vector<bool> drawnBySdl_, bySdl_;
    bool handed_ = false; // DrawUpright handed its item's texture to SDL
    Color drawnClear_;
    const SDL_Surface* drawnSurface_ = nullptr;
    const void* drawnPixels_ = nullptr;
    int drawnW_ = 0, drawnH_ = 0;
    bool remembered_ = false;
    std::vector<Part> parts_;
    std::vector<SDL_Rect> drawnBounds_; // of the items of drawn_
    std::vector<SDL_Rect> areas_;       // where a frame is drawn again
    std::vector<size_t> changed_;       // the items that differ from drawn_
    struct Tap {
        int first, second; // texels, from the source rectangle's corner
        Uint32 weight;     // of the second, in 256ths
    };
    std::vector<Tap> taps_;                  // CopyBilinear's columns, made once a copy
    std::vector<std::pair<int, int>> spans_; // and its source rows' texels that are not clear
    std::vector<int> starts_;                // CopyBox's first texel of each column
    std::vector<Uint32> sums_;               // and its sums down each texel column
};

} // namespace tess
