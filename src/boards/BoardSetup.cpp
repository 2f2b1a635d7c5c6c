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
    const float a = float(Screen::width) / float(Screen::height);
    return Rect{-a * s, -s, 2 * a * s, 2 * s};
}

void BoardSetup::SizeFromPicture(const Texture& image, Object& pictBack, Object& pictOver,
                                 int32_t boardX, int32_t boardY, int32_t& sizeCellX,
                                 int32_t& sizeCellY) {
    pictBack.localScale = Vec3(float(image.width()), float(image.height()), 1);
    pictOver.localScale = pictBack.localScale;
    sizeCellX = int32_t(pictBack.localScale.x) / boardX;
    sizeCellY = int32_t(pictBack.localScale.y) / boardY;
}

int32_t BoardSetup::TexelScale(int32_t pictWidth, int32_t pictHeight, int32_t sizeCellX,
                               int32_t sizeCellY, const Rect& freeScreen) {
    if (pictWidth <= 0 || pictHeight <= 0 || sizeCellX <= 0 || sizeCellY <= 0) return 1;
    // The piece's side along the free part's shorter side.
    const bool across = freeScreen.width <= freeScreen.height;
    const float side = float(across ? sizeCellX : sizeCellY);
    const float shorter = std::min(freeScreen.width, freeScreen.height);
    const float needed = shorter / (kPiecesAcrossAtClosest * side);
    const int32_t cap = std::max(1, kTextureCap / (2 * std::max(pictWidth, pictHeight)));
    int32_t scale = std::clamp(int32_t(std::ceil(needed - 1e-3f)), 1, cap);
    while (scale > 1 && CaptureBytes(pictWidth, pictHeight, scale) > captureBudget)
        --scale;
    return scale;
}

size_t BoardSetup::CaptureBytes(int32_t pictWidth, int32_t pictHeight, int32_t scale) {
    const size_t texels = size_t(pictWidth) * size_t(pictHeight) * size_t(scale) * size_t(scale);
    // The picture once; the target, its read-back and the two look sheets four times each.
    return texels * sizeof(uint32_t) * (1 + 4 * 4);
}

Texture* BoardSetup::FinerPicture(const Texture& picture, int32_t scale) {
    const int32_t w = picture.width() * scale, h = picture.height() * scale;
    if (pictureSource) return pictureSource(picture, w, h);
    PixelStore pixels = Texture::Buffer(size_t(w) * size_t(h));
    const uint32_t* from = picture.Data();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels.push_back(from[size_t(y / scale) * size_t(picture.width()) + size_t(x / scale)]);
    return new Texture(w, h, std::move(pixels), picture.name);
}

float BoardSetup::DockValue(int32_t sizeCellX, int32_t sizeCellY, int32_t divisor) {
    return float(std::min(sizeCellX, sizeCellY) / divisor);
}

RenderTarget* BoardSetup::PrepareCapture(CellGroup& prefGroup, Camera& camDraw,
                                         const Object& pictBack, Texture* image, int32_t scale) {
    prefGroup.cells.front()->draw->mesh->material->SetMainTexture(image);
    const int32_t w = int32_t(pictBack.localScale.x), h = int32_t(pictBack.localScale.y);
    camDraw.orthographicSize = float(h);
    RenderTarget* rTex = RenderTarget::Create(2 * w * scale, 2 * h * scale, "rTex");
    camDraw.target = rTex;
    return rTex;
}

void BoardSetup::SetPlaneTexture(Object& plane, Texture* texture) {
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
            draw.dataDraw = std::make_shared<DC_CellDraw>(
                SetJoints(groups, boardX, boardY, jointCount, posX, posY));
            draw.UpdateJoints();
        }
}

void BoardSetup::BeginCapture(Camera& camDraw, Owned<Texture>& texPuzzle, const Groups& groups) {
    camDraw.enabled = true;
    texPuzzle.Reset();
    const int32_t c = int32_t(camDraw.object()->localPosition.x);
    for (const Ref<CellGroup>& g : groups) {
        const DC_Cell& d = *PieceOf(g).data;
        g->object()->localPosition =
            Vec3(float(c + 2 * d.sizeCellX * d.posX - d.sizeCellX * (d.sizeBoardX - 1)),
                 float(d.sizeCellY * (d.sizeBoardY - 1) - 2 * d.sizeCellY * d.posY), 0);
    }
}

Texture* BoardSetup::FinishCapture(RenderTarget& rTex, Camera& camDraw, const Groups& groups,
                                   int32_t boardX, int32_t boardY, int32_t sizeCellX,
                                   int32_t sizeCellY, int32_t scale) {
    RenderTarget::active = &rTex;
    const int32_t w = 2 * boardX * sizeCellX * scale, h = 2 * boardY * sizeCellY * scale;
    // The layout is centred in the target. Reading from the target's corner would shift every
    // tile by the margin the picture's width leaves over (half a tile at 18 x 18 of a 480-wide
    // picture) and show a neighbour's tab in each piece, so read where it was drawn.
    const int32_t mx = (rTex.width() - w) / 2, my = (rTex.height() - h) / 2;
    Texture* texPuzzle = nullptr;
    if (w > 0 && h > 0 && mx >= 0 && my >= 0 && mx + w <= rTex.width() && my + h <= rTex.height()) {
        // The usual case, the layout wholly inside the target: its rows are taken over as they
        // are, without clearing a texture that is overwritten at once.
        PixelStore pixels = Texture::Buffer(size_t(w) * size_t(h));
        for (int32_t j = 0; j < h; ++j) {
            const uint32_t* from = rTex.Data() + size_t(my + j) * size_t(rTex.width()) + size_t(mx);
            pixels.insert(pixels.end(), from, from + w);
        }
        texPuzzle = new Texture(w, h, std::move(pixels), "texPuzzle");
    } else if ((texPuzzle = Texture::Create(w, h, "texPuzzle"))) {
        ReadPixels(*texPuzzle, Rect{float(mx), float(my), float(w), float(h)}, 0, 0);
    }
    if (texPuzzle) {
        texPuzzle->smooth = false; // pieces that fit must meet without a blended seam
        texPuzzle->Apply();
    }
    RenderTarget::active = nullptr;
    camDraw.enabled = false;
    for (const Ref<CellGroup>& g : groups) {
        Cell& piece = PieceOf(g);
        Engine::Destroy(piece.draw->object());
        piece.mesh->object()->SetActive(true);
        piece.mesh->material->SetMainTexture(texPuzzle);
    }
    return texPuzzle;
}

void BoardSetup::SortGroupsUp(Groups& groups, CellGroup& cur) {
    int32_t k = cur.index;
    const int32_t last = int32_t(groups.size()) - 1;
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
    groups[size_t(last)] = &first;
    first.index = last;
    first.UpdateIndex();
    groups[0] = &cur;
    cur.index = 0;
    cur.UpdateIndex();
}

void BoardSetup::ReleaseCapture(Owned<Texture>& texPuzzle, Owned<RenderTarget>& rTex,
                                Camera* camDraw) {
    if (camDraw && camDraw->target == rTex) camDraw->target = nullptr;
    texPuzzle.Reset();
    rTex.Reset();
}

} // namespace tess
