/*
 * Builds a jigsaw board in steps that the caller runs in turn, passing the results of one step to
 * the next. Sizes come first: the piece size from the picture, then the texel scale, then the
 * division of the capture into pages. One group per piece is then cloned and given its joints, the
 * pieces are spread out and drawn page by page, and each play mesh is pointed at its tile. The
 * joints must be set before FinishCapture, which destroys the drawings they are handed to. Both
 * sorting steps keep a group's index equal to its place in the list.
 */
#include "boards/BoardSetup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "flow/Game.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "util/Lib.h"

namespace tess {
namespace {

// The build treats a group's first cell as its piece, so a group without cells must not reach
// this.
Cell& PieceOf(const Ref<CellGroup>& g) {
    return *g->cells.front();
}

} // namespace

BoardSetup::Choice BoardSetup::CurrentChoice() {
    return Choice{Game::piecesX, Game::piecesY, Game::image};
}

Rect BoardSetup::ScreenRect() {
    const Camera* cam = Camera::main();
    // Without a main camera, one unit per screen pixel.
    const float s = cam ? cam->orthographicSize : float(Screen::height) * 0.5f;
    // The float conversion keeps the fraction of the ratio: with orthographicSize 300 on a 1200 x
    // 800 screen a is 1.5, and the view is 900 x 600 from (-450, -300).
    const float a = float(Screen::width) / float(Screen::height);
    return Rect{-a * s, -s, 2 * a * s, 2 * s};
}

void BoardSetup::SizeFromPicture(const Texture& image, Object& pictBack, Object& pictOver,
                                 int32_t boardX, int32_t boardY, int32_t& sizeCellX,
                                 int32_t& sizeCellY) {
    pictBack.localScale = Vec3(float(image.width()), float(image.height()), 1);
    pictOver.localScale = pictBack.localScale;
    // Whole division drops the remainder: a picture 1000 wide with 7 pieces across gives 142, and
    // 6 units stay uncovered by pieces. Neither count may be zero.
    sizeCellX = int32_t(pictBack.localScale.x) / boardX;
    sizeCellY = int32_t(pictBack.localScale.y) / boardY;
}

int32_t BoardSetup::PageLayout::TilesAcross(int32_t p) const {
    // The last column of pages may be short: with 10 pieces across and 4 tiles to a page, page 2
    // starts at piece 8 and holds only 2.
    return std::min(tilesX, boardX - FirstX(p));
}

int32_t BoardSetup::PageLayout::TilesDown(int32_t p) const {
    return std::min(tilesY, boardY - FirstY(p));
}

void BoardSetup::PageLayout::TileCorner(int32_t posX, int32_t posY, int32_t& x, int32_t& y) const {
    const int32_t p = PageOf(posX, posY);
    x = (posX - FirstX(p)) * tileW;
    // Piece rows count from the top and texture rows from the bottom, hence the flip: on a page 3
    // tiles down, the top row starts at 2 * tileH.
    y = (TilesDown(p) - 1 - (posY - FirstY(p))) * tileH;
}

void BoardSetup::PageLayout::TileUv(int32_t posX, int32_t posY, Vec2& scale, Vec2& offset) const {
    const int32_t p = PageOf(posX, posY);
    // The page's own tile counts are used, not tilesX and tilesY, because a short last page has a
    // smaller texture. On a page of 4 x 2 tiles, the second tile of the top row gets scale (0.25,
    // 0.5) and offset (0.25, 0.5).
    const float across = float(TilesAcross(p)), down = float(TilesDown(p));
    scale = Vec2(1.0f / across, 1.0f / down);
    offset = Vec2(float(posX - FirstX(p)) / across, 1.0f - float(posY - FirstY(p) + 1) / down);
}

BoardSetup::PageLayout BoardSetup::Pages(int32_t boardX, int32_t boardY, int32_t sizeCellX,
                                         int32_t sizeCellY, int32_t scale, bool paged) {
    PageLayout l;
    l.boardX = std::max(1, boardX);
    l.boardY = std::max(1, boardY);
    l.tileW = 2 * sizeCellX * scale;
    l.tileH = 2 * sizeCellY * scale;
    l.scale = std::max(1, scale);
    l.tilesX = l.boardX;
    l.tilesY = l.boardY;
    // Besides serving boards that want one page, this return keeps a zero tile size out of the
    // divisions below.
    if (!paged || l.tileW <= 0 || l.tileH <= 0) return l;
    // As few pages as hold the tiles, then the tiles shared out evenly among them.
    const int32_t mostX = std::max(1, kTextureCap / l.tileW),
                  mostY = std::max(1, kTextureCap / l.tileH);
    // Both steps round up. 30 pieces across with 300-texel tiles fit 13 to a page, which makes 3
    // pages of 10 instead of 13, 13 and 4. The even share never exceeds mostX and leaves no page
    // empty. A single tile larger than kTextureCap still gets a page of its own.
    l.pagesX = (l.boardX + mostX - 1) / mostX;
    l.pagesY = (l.boardY + mostY - 1) / mostY;
    l.tilesX = (l.boardX + l.pagesX - 1) / l.pagesX;
    l.tilesY = (l.boardY + l.pagesY - 1) / l.pagesY;
    return l;
}

int32_t BoardSetup::TexelScale(int32_t pictWidth, int32_t pictHeight, int32_t sizeCellX,
                               int32_t sizeCellY, const Rect& freeScreen, bool paged) {
    if (pictWidth <= 0 || pictHeight <= 0 || sizeCellX <= 0 || sizeCellY <= 0) return 1;
    // The piece's side along the free part's shorter side.
    const bool across = freeScreen.width <= freeScreen.height;
    const float side = float(across ? sizeCellX : sizeCellY);
    const float shorter = std::min(freeScreen.width, freeScreen.height);
    // Screen pixels per unit at the closest zoom: a free part 1080 wide and pieces 100 wide give
    // 1080 / 400 = 2.7, so scale 3 is wanted.
    const float needed = shorter / (kPiecesAcrossAtClosest * side);
    const int32_t longer = std::max(pictWidth, pictHeight);
    // For a picture 1000 units long the cap is 4 when paged, but 2 in one page, where the capture
    // is twice the picture each way.
    const int32_t cap = std::max(1, kTextureCap / (paged ? longer : 2 * longer));
    // The small subtraction stops a rounding error from costing a whole step: 2.0004 stays at 2
    // instead of becoming 3.
    int32_t scale = std::clamp(int32_t(std::ceil(needed - 1e-3f)), 1, cap);
    // The search has to come down from the top, since the bytes do not grow steadily: scale 4
    // keeps 208 texels per unit, scale 5 only 197 because its look sheets are coarser. Scale 1 is
    // accepted even when it exceeds the budget.
    while (scale > 1 && CaptureBytes(pictWidth, pictHeight, scale) > captureBudget)
        --scale;
    return scale;
}

size_t BoardSetup::CaptureBytes(int32_t pictWidth, int32_t pictHeight, int32_t scale) {
    // For 1000 x 800 units at scale 2 this comes to 16 million texels for picture and pages plus
    // 25.6 million for the look sheets, at four bytes each about 166 million bytes.
    const size_t units = size_t(pictWidth) * size_t(pictHeight);
    const size_t look = size_t(LookScale(scale));
    const size_t texels = units * size_t(scale) * size_t(scale);
    // The picture; the pages four times its size and the two look sheets four times each at
    // their scale. The drawer keeps no copy of its own beside them: on a GPU it hands SDL static
    // textures, which SDL keeps only on the GPU, and where SDL draws in software the direct
    // writes read these pixels themselves (SDL gets a copy of the few tiles it draws itself).
    return (texels + texels * 4 + units * look * look * 8) * sizeof(uint32_t);
}

Texture* BoardSetup::FinerPicture(const Texture& picture, int32_t scale) {
    const int32_t w = picture.width() * scale, h = picture.height() * scale;
    if (pictureSource) return pictureSource(picture, w, h);
    PixelStore pixels = Texture::Buffer(size_t(w) * size_t(h));
    const uint32_t* from = picture.Data();
    // Texels are appended in row order, so y must stay the outer loop. The whole divisions do the
    // repeating: at scale 3, columns 0 to 2 all read source column 0.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels.push_back(from[size_t(y / scale) * size_t(picture.width()) + size_t(x / scale)]);
    return new Texture(w, h, std::move(pixels), picture.name);
}

float BoardSetup::DockValue(int32_t sizeCellX, int32_t sizeCellY, int32_t divisor) {
    return float(std::min(sizeCellX, sizeCellY) / divisor);
}

RenderTarget* BoardSetup::PrepareCapture(CellGroup& prefGroup, Camera& camDraw, Texture* image,
                                         const PageLayout& pages) {
    prefGroup.cells.front()->draw->mesh->material->SetMainTexture(image);
    // Only the first page's target is made here. Later pages can be smaller, so each needs a
    // target of its own Width and Height.
    RenderTarget* target = RenderTarget::Create(pages.Width(0), pages.Height(0), "rTex");
    camDraw.target = target;
    return target;
}

void BoardSetup::AimAtPage(Camera& camDraw, Vec3 home, const PageLayout& pages, int32_t p,
                           RenderTarget* target) {
    // The layout is centred on home: tile (x, y) lies (2x - (across - 1)) half tiles right of it
    // and (2y - (down - 1)) half tiles below; the page's block is centred on its middle tile.
    const int32_t across = pages.TilesAcross(p), down = pages.TilesDown(p);
    // Counting in half tiles keeps the page's middle a whole number. With 10 pieces across and 4
    // to a page, page 2 holds tiles 8 and 9, and x2 = 16 + 1 - 9 = 8, midway between their places
    // at 7 and 9.
    const int32_t x2 = 2 * pages.FirstX(p) + across - 1 - (pages.boardX - 1);
    const int32_t y2 = 2 * pages.FirstY(p) + down - 1 - (pages.boardY - 1);
    // Dividing the scale out again turns texels into world units; half a tile is exactly one piece
    // side.
    const float cellX = float(pages.tileW / (2 * pages.scale)),
                cellY = float(pages.tileH / (2 * pages.scale));
    camDraw.object()->localPosition =
        Vec3(home.x + float(x2) * cellX, home.y - float(y2) * cellY, home.z);
    // This is half the height of the view: the page is down tiles high and each tile measures two
    // cellY.
    camDraw.orthographicSize = float(down) * cellY;
    camDraw.target = target;
}

void BoardSetup::SetPlaneTexture(Object& plane, Texture* texture) {
    // A plane without a quad or a material is left as it is.
    if (auto* quad = plane.GetComponent<QuadRenderer>(); quad && quad->material)
        quad->material->SetMainTexture(texture);
}

BoardSetup::Groups BoardSetup::CreateGroups(Object& rootCells, CellGroup& prefGroup, int32_t boardX,
                                            int32_t boardY, int32_t sizeCellX, int32_t sizeCellY,
                                            Vec3 pictScale) {
    Groups groups;
    Lib::RemoveObjects(&rootCells);
    groups.reserve(size_t(boardX) * size_t(boardY));
    for (int32_t i = 0; i < boardY; ++i) {
        for (int32_t j = 0; j < boardX; ++j) {
            CellGroup* g = Lib::AddObject<CellGroup>(&prefGroup, &rootCells, true);
            // Keys follow the rows, so the piece at (j, i) lies at j + i * boardX. SetJoints and
            // AssignJoints find pieces by that formula, so they must run before any sorting.
            g->index = j + i * boardX;
            auto d = std::make_shared<DC_Cell>();
            d->posX = j;
            d->posY = i;
            d->sizeBoardX = boardX;
            d->sizeBoardY = boardY;
            d->sizePictX = pictScale.x;
            d->sizePictY = pictScale.y;
            d->sizeCellX = sizeCellX;
            d->sizeCellY = sizeCellY;
            Cell& piece = *g->cells.front();
            // The cell and its drawing get the same record. The capture steps read a piece's
            // position from it instead of from its place in the list.
            piece.SetData(d);
            piece.draw->SetData(d);
            g->UpdateIndex();
            groups.emplace_back(g);
            piece.mesh->object()->SetActive(false);
        }
    }
    return groups;
}

int32_t BoardSetup::JointCount(const CellGroup& prefGroup) {
    return int32_t(prefGroup.cells.front()->draw->jointMasks.size());
}

DC_CellDraw BoardSetup::SetJoints(const Groups& groups, int32_t boardX, int32_t boardY,
                                  int32_t jointCount, int32_t posX, int32_t posY) {
    // The sides are stored as top 0, right 1, bottom 2, left 3, and the pushes below must keep
    // that order because neighbours read entries 1 and 2. Copying the joint and negating the
    // inversion makes a shared edge fit: a bottom of joint 3, inverted, gives the piece below a
    // top of joint 3, not inverted.
    DC_CellDraw d;
    d.joints.reserve(4); // one per side, in one allocation each
    d.invs.reserve(4);
    // Top: the bottom joint of the piece above, turned over.
    if (posY == 0) {
        d.joints.push_back(0);
        d.invs.push_back(false);
    } else {
        const DC_CellDraw& above =
            *PieceOf(groups[size_t(posX + boardX * (posY - 1))]).draw->dataDraw;
        d.joints.push_back(above.joints[2]);
        d.invs.push_back(!above.invs[2]);
    }
    // Right and bottom are drawn here, in this order: joint, then inversion.
    for (const bool border : {posX == boardX - 1, posY == boardY - 1}) {
        if (border) {
            d.joints.push_back(0);
            d.invs.push_back(false);
        } else {
            // The range starts at 1 because joint 0 is the straight edge, kept for the border.
            d.joints.push_back(Random::Range(1, jointCount));
            d.invs.push_back(Random::Range(0, 2) == 1);
        }
    }
    // Left: the right joint of the piece to the left, turned over.
    if (posX == 0) {
        d.joints.push_back(0);
        d.invs.push_back(false);
    } else {
        const DC_CellDraw& left = *PieceOf(groups[size_t(posY * boardX + posX - 1)]).draw->dataDraw;
        d.joints.push_back(left.joints[1]);
        d.invs.push_back(!left.invs[1]);
    }
    return d;
}

void BoardSetup::AssignJoints(const Groups& groups, int32_t boardX, int32_t boardY,
                              int32_t jointCount) {
    for (int32_t posY = 0; posY < boardY; ++posY)
        for (int32_t posX = 0; posX < boardX; ++posX) {
            CellDraw& draw = *PieceOf(groups[size_t(posX + posY * boardX)]).draw;
            // The result is stored before the next piece is worked out, since the pieces to the
            // right and below read it through dataDraw.
            draw.dataDraw = std::make_shared<DC_CellDraw>(
                SetJoints(groups, boardX, boardY, jointCount, posX, posY));
            draw.UpdateJoints();
        }
}

void BoardSetup::BeginCapture(Camera& camDraw, Vec3 home, const Groups& groups) {
    camDraw.enabled = true;
    const int32_t c = int32_t(home.x);
    for (const Ref<CellGroup>& g : groups) {
        const DC_Cell& d = *PieceOf(g).data;
        // Squares lie two piece sides apart, leaving half a side around each piece for its tabs.
        // Three pieces 100 wide stand at -200, 0 and 200 from home's x, while the rows are centred
        // on y = 0.
        g->object()->localPosition =
            Vec3(float(c + 2 * d.sizeCellX * d.posX - d.sizeCellX * (d.sizeBoardX - 1)),
                 float(d.sizeCellY * (d.sizeBoardY - 1) - 2 * d.sizeCellY * d.posY), 0);
    }
}

void BoardSetup::FinishCapture(std::vector<Owned<Texture>>& pages, const PageLayout& layout,
                               Camera& camDraw, const Groups& groups) {
    camDraw.enabled = false;
    camDraw.target = nullptr;
    for (Owned<Texture>& page : pages) {
        if (!page) continue;
        page->name = "texPuzzle";
        page->smooth = false; // pieces that fit must meet without a blended seam
        page->cutEdges = true;
        page->Apply();
    }
    for (const Ref<CellGroup>& g : groups) {
        Cell& piece = PieceOf(g);
        // From here on nothing may go through piece.draw, so SetJoints and AssignJoints must be
        // finished.
        Engine::Destroy(piece.draw->object());
        piece.mesh->object()->SetActive(true);
        const DC_Cell& d = *piece.data;
        const size_t p = size_t(layout.PageOf(d.posX, d.posY));
        Material& m = *piece.mesh->material;
        // A piece whose page number lies beyond the list gets no texture instead of reading past
        // its end.
        m.SetMainTexture(p < pages.size() ? pages[p].Get() : nullptr);
        Vec2 scale, offset;
        layout.TileUv(d.posX, d.posY, scale, offset);
        // These go into the piece's material, so pieces sharing one material would all show the
        // tile written last.
        m.SetTextureScale("_MainTex", scale);
        m.SetTextureOffset("_MainTex", offset);
    }
}

void BoardSetup::SortGroupsUp(Groups& groups, CellGroup& cur) {
    int32_t k = cur.index;
    const int32_t last = int32_t(groups.size()) - 1;
    // With four groups and cur under key 1, the groups under 2 and 3 move to 1 and 2, and cur
    // takes 3. It relies on cur.index being cur's real place and on a list that is not empty. When
    // cur is already on top, the loop does not run.
    while (k < last) {
        groups[size_t(k)] = groups[size_t(k + 1)];
        groups[size_t(k)]->index = k;
        groups[size_t(k)]->UpdateIndex();
        k = k + 1;
    }
    groups[size_t(last)] = &cur;
    cur.index = last;
    cur.UpdateIndex();
}

void BoardSetup::SortGroupsDown(Groups& groups, CellGroup& cur) {
    const int32_t last = int32_t(groups.size()) - 1;
    CellGroup& first = *groups[0];
    // The highest place is overwritten without a look at what it held, so the exchange loses no
    // group only when cur stands there.
    groups[size_t(last)] = &first;
    first.index = last;
    first.UpdateIndex();
    groups[0] = &cur;
    cur.index = 0;
    cur.UpdateIndex();
}

void BoardSetup::ReleaseCapture(std::vector<Owned<Texture>>& pages, Camera* camDraw) {
    // The camera holds a plain pointer to its target, so it has to let go before clear destroys
    // the pages. A target that is not one of these pages stays in place.
    if (camDraw)
        for (const Owned<Texture>& page : pages)
            if (camDraw->target == page.Get()) camDraw->target = nullptr;
    pages.clear();
}

} // namespace tess
