#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pieces/CellGroup.h"
#include "pieces/DC_CellDraw.h"
#include "platform/Math.h"
#include "platform/Owned.h"
#include "platform/Ref.h"
#include "platform/RenderTarget.h"

namespace tess {

class Camera;
class Object;
class RenderTarget;
class Texture;

// The steps that the three boards share while they build themselves: sizes from the picture,
// the capture target, one group per piece, the joints, the one-time capture of every piece's
// drawing into one texture, the stacking by key and the release of the capture's textures.
// groups is indexed by key: the group under key k has index k.
class BoardSetup {
  public:
    using Groups = std::vector<Ref<CellGroup>>;

    // The game's current choice: pieces across and down, and the picture.
    struct Choice {
        int32_t piecesX = 0;
        int32_t piecesY = 0;
        Texture* image = nullptr;
    };
    static Choice CurrentChoice();

    // The main camera's view in world units, centred on the origin.
    static Rect ScreenRect();

    // Both planes take the picture's size; the piece size is the picture's, truncated, divided by
    // the piece counts.
    static void SizeFromPicture(const Texture& image, Object& pictBack, Object& pictOver,
                                int32_t boardX, int32_t boardY, int32_t& sizeCellX,
                                int32_t& sizeCellY);
    // The capture is kept in pages: textures of at most kTextureCap texels on a side, each holding
    // a block of whole tiles (a tile is a piece's square, twice the piece each way), so that the
    // texel scale is not bound by what one texture can hold. Pages run left to right, then top
    // to bottom; all full pages hold tilesX x tilesY tiles, the last column and row of pages
    // what is left. A board that fits one texture has one page, laid out as the whole capture.
    struct PageLayout {
        int32_t boardX = 0, boardY = 0; // pieces across and down
        int32_t tileW = 0, tileH = 0;   // one tile's texels
        int32_t scale = 1;              // texels per unit
        int32_t tilesX = 1, tilesY = 1; // tiles across and down a full page
        int32_t pagesX = 1, pagesY = 1;

        int32_t Count() const { return pagesX * pagesY; }
        int32_t PageOf(int32_t posX, int32_t posY) const {
            return (posY / tilesY) * pagesX + posX / tilesX;
        }
        // Tiles across and down page p, and the piece in its top-left corner.
        int32_t TilesAcross(int32_t p) const;
        int32_t TilesDown(int32_t p) const;
        int32_t FirstX(int32_t p) const { return (p % pagesX) * tilesX; }
        int32_t FirstY(int32_t p) const { return (p / pagesX) * tilesY; }
        int32_t Width(int32_t p) const { return TilesAcross(p) * tileW; }
        int32_t Height(int32_t p) const { return TilesDown(p) * tileH; }
        // Where the tile of piece (posX, posY) lies in its page: the texel of its bottom-left
        // corner (texture rows run bottom up).
        void TileCorner(int32_t posX, int32_t posY, int32_t& x, int32_t& y) const;
        // The texture scale and offset that show the piece's tile of its page on its quad.
        void TileUv(int32_t posX, int32_t posY, Vec2& scale, Vec2& offset) const;
    };
    static PageLayout Pages(int32_t boardX, int32_t boardY, int32_t sizeCellX, int32_t sizeCellY,
                            int32_t scale, bool paged);

    // The picture and the capture are made finer than the world's units where the closest zoom
    // shows a unit on more than one screen pixel: so many texels per unit (a whole number, so a
    // unit's edges stay on texel edges and the capture stays exact). At the closest zoom about
    // kPiecesAcrossAtClosest pieces fill the shorter side of the part of the screen where the
    // board is seen. A paged capture lets the picture reach kTextureCap texels on its longer
    // side; a capture in one page (paged false) stays within kTextureCap itself, twice the
    // picture each way. Everything the build keeps stays within captureBudget bytes.
    static constexpr float kPiecesAcrossAtClosest = 4;
    static constexpr int32_t kTextureCap = 4096;
    // The outline and shadow sheets are soft: up to this many texels per unit they follow the
    // capture texel for texel; past it they take kLookScaleFine, which keeps their memory (two
    // sheets as large as the capture at its scale) a small part of the build's.
    static constexpr int32_t kLookScaleCap = 4;
    static constexpr int32_t kLookScaleFine = 3;
#ifdef __EMSCRIPTEN__
    // A page should stay within about 256 MB in all.
    static inline size_t captureBudget = size_t(150) << 20;
#else
    // With the rest of a game (about 30 MB), a whole game stays within 300 MB.
    static inline size_t captureBudget = size_t(270) << 20;
#endif
    static int32_t TexelScale(int32_t pictWidth, int32_t pictHeight, int32_t sizeCellX,
                              int32_t sizeCellY, const Rect& freeScreen, bool paged = false);
    // Texels per unit of the outline and shadow sheets for a capture of scale texels per unit.
    static int32_t LookScale(int32_t scale) {
        return scale <= kLookScaleCap ? scale : kLookScaleFine;
    }
    // The bytes the build of a picture of pictWidth x pictHeight units keeps at scale texels per
    // unit: the picture, the capture's pages (four times the picture: a tile is twice its piece
    // each way) and the pieces' two look sheets at LookScale.
    static size_t CaptureBytes(int32_t pictWidth, int32_t pictHeight, int32_t scale);
    // Where a finer copy of a picture comes from: its file decoded again at that size, or the
    // picture itself scaled up (installed by the catalogue; without it, each texel repeated).
    using PictureSource = Texture* (*)(const Texture& picture, int32_t width, int32_t height);
    static inline PictureSource pictureSource = nullptr;
    // The asset file (relative to the assets folder) that pictureSource makes the finer copy
    // from, empty when none (installed by the catalogue). A build waits for a file the folder
    // does not hold yet while it is fetched.
    using FinerFile = std::string (*)(const Texture& picture);
    static inline FinerFile finerFile = nullptr;
    // A new picture of scale times the picture's size (the caller owns it), nullptr on failure.
    static Texture* FinerPicture(const Texture& picture, int32_t scale);

    // min(sizeCellX, sizeCellY) / divisor, fraction dropped.
    static float DockValue(int32_t sizeCellX, int32_t sizeCellY, int32_t divisor);
    // The template piece's face shows the picture; camDraw gets the target of the capture's first
    // page, which it returns (owned by the caller).
    static RenderTarget* PrepareCapture(CellGroup& prefGroup, Camera& camDraw, Texture* image,
                                        const PageLayout& pages);
    // camDraw looks at page p of the drawing layout (home: where it stands for the whole layout)
    // and draws into target, a new target of the page's size.
    static void AimAtPage(Camera& camDraw, Vec3 home, const PageLayout& pages, int32_t p,
                          RenderTarget* target);
    static void SetPlaneTexture(Object& plane, Texture* texture);

    // Clears rootCells and clones one group per piece under it, row by row, each with its
    // record, its index, its depth and its play mesh hidden until the capture is done.
    static Groups CreateGroups(Object& rootCells, CellGroup& prefGroup, int32_t boardX,
                               int32_t boardY, int32_t sizeCellX, int32_t sizeCellY,
                               Vec3 pictScale);
    // Number of joint masks of the template piece's drawing (straight edge included).
    static int32_t JointCount(const CellGroup& prefGroup);
    // The joints of the piece at (posX, posY); the pieces above and to the left must be done.
    static DC_CellDraw SetJoints(const Groups& groups, int32_t boardX, int32_t boardY,
                                 int32_t jointCount, int32_t posX, int32_t posY);
    // Every piece, row by row: its joints, handed to its drawing quads.
    static void AssignJoints(const Groups& groups, int32_t boardX, int32_t boardY,
                             int32_t jointCount);

    // First step of the capture: camDraw on, every piece in its own square of the drawing layout
    // centred on home's x (where camDraw stands for the whole layout).
    static void BeginCapture(Camera& camDraw, Vec3 home, const Groups& groups);
    // Last step, once every page is drawn: turns camDraw off, drops the drawings and shows each
    // play mesh with its tile of its page.
    static void FinishCapture(std::vector<Owned<Texture>>& pages, const PageLayout& layout,
                              Camera& camDraw, const Groups& groups);

    // Raises cur to the highest key; the groups above it move down one key.
    static void SortGroupsUp(Groups& groups, CellGroup& cur);
    // Swaps cur (normally under the highest key) with the group under key 0.
    static void SortGroupsDown(Groups& groups, CellGroup& cur);

    // Takes the page being drawn off camDraw (when it is still there), then destroys the pages.
    static void ReleaseCapture(std::vector<Owned<Texture>>& pages, Camera* camDraw);
};

} // namespace tess
