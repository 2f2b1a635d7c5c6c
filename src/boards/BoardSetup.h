#pragma once
#include <cstdint>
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
    // min(sizeCellX, sizeCellY) / divisor, fraction dropped.
    static float DockValue(int32_t sizeCellX, int32_t sizeCellY, int32_t divisor);
    // The template piece's face shows the picture; camDraw sees twice the picture, one unit per
    // pixel, into a new target of twice the picture's size, which it returns (the caller owns it).
    static RenderTarget* PrepareCapture(CellGroup& prefGroup, Camera& camDraw,
                                        const Object& pictBack, Texture* image);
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
                                  int32_t sizeCellY);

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
