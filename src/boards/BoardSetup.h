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
    // The picture and the capture are made finer than the world's units where the closest zoom
    // shows a unit on more than one screen pixel: so many texels per unit (a whole number, so a
    // unit's edges stay on texel edges and the capture stays exact). At the closest zoom about
    // kPiecesAcrossAtClosest pieces fill the shorter side of the part of the screen where the
    // board is seen; the capture (twice the picture each way) stays within kTextureCap texels on
    // its longer side, and everything the build makes within captureBudget bytes (256 MB, in the
    // browser 128 MB).
    static constexpr float kPiecesAcrossAtClosest = 4;
    static constexpr int32_t kTextureCap = 4096;
#ifdef __EMSCRIPTEN__
    // A page should stay within about 256 MB in all.
    static inline size_t captureBudget = size_t(128) << 20;
#else
    static inline size_t captureBudget = size_t(256) << 20;
#endif
    static int32_t TexelScale(int32_t pictWidth, int32_t pictHeight, int32_t sizeCellX,
                              int32_t sizeCellY, const Rect& freeScreen);
    // The bytes the build of a picture of pictWidth x pictHeight units needs at scale texels per
    // unit: the picture, the capture's target and read-back, and the pieces' two look sheets.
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
    // The template piece's face shows the picture; camDraw sees twice the picture, scale texels
    // per unit, into a new target of twice the picture's size, which it returns (the caller owns
    // it).
    static RenderTarget* PrepareCapture(CellGroup& prefGroup, Camera& camDraw,
                                        const Object& pictBack, Texture* image, int32_t scale = 1);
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

    // First step of the capture: camDraw on, the old capture texture gone, every piece in its
    // own square of the drawing layout centred on camDraw's x.
    static void BeginCapture(Camera& camDraw, Owned<Texture>& texPuzzle, const Groups& groups);
    // Second step: reads rTex back into a new texture (returned, owned by the caller), turns
    // camDraw off, drops the drawings and shows the play meshes with the new texture.
    static Texture* FinishCapture(RenderTarget& rTex, Camera& camDraw, const Groups& groups,
                                  int32_t boardX, int32_t boardY, int32_t sizeCellX,
                                  int32_t sizeCellY, int32_t scale = 1);

    // Raises cur to the highest key; the groups above it move down one key.
    static void SortGroupsUp(Groups& groups, CellGroup& cur);
    // Swaps cur (normally under the highest key) with the group under key 0.
    static void SortGroupsDown(Groups& groups, CellGroup& cur);

    // Takes the render target off camDraw (when it is still there), then destroys the capture
    // texture and the render target.
    static void ReleaseCapture(Owned<Texture>& texPuzzle, Owned<RenderTarget>& rTex,
                               Camera* camDraw);
};

} // namespace tess
