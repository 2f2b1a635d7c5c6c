#include "boards/Board_Mosaic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "boards/BoardDrag.h"
#include "boards/PlayView.h"
#include "pieces/Cell.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace tess {

Vec3 Board_Mosaic::SlotPosition(int32_t k, int32_t j) const {
    return Vec3(float(k * sizeCellX + sizeCellX / 2 - (sizeBoardX * sizeCellX) / 2),
                float(j * sizeCellY + sizeCellY / 2 - (sizeBoardY * sizeCellY) / 2), 0);
}

Vec2 Board_Mosaic::PlayArea(bool portrait) const {
    // The tiles never leave the grid but while one is dragged: the picture's place and a little
    // room above and below it, so the tiles show as large as the screen allows. Across, the view
    // keeps the width of the other boards: the game-over panel needs the room beside the finished
    // picture on a landscape screen. Upright, the panel goes above or below the picture, which
    // then takes nearly the screen's width.
    const float margin = float(std::max(sizeCellX, sizeCellY)) * 0.25f + 8;
    if (portrait)
        return Vec2(pictBack->localScale.x * 0.5f / kPortraitPictureShare,
                    pictBack->localScale.y * 0.5f + margin);
    return Vec2(std::max(pictBack->localScale.x * 0.5f + margin, PlayView::kScatterHalfWidth),
                pictBack->localScale.y * 0.5f + margin);
}

void Board_Mosaic::LayOut() {
    const int32_t n = int32_t(groups.size());
    for (int i = 0; i < 100; ++i) {
        curGroup = groups[size_t(Random::Range(0, n))];
        SortgroupsUp();
    }
    curGroup = nullptr;
    for (int32_t j = 0; j < sizeBoardY; ++j)
        for (int32_t k = 0; k < sizeBoardX; ++k)
            groups[size_t(k + j * sizeBoardX)]->object()->localPosition = SlotPosition(k, j);
}

void Board_Mosaic::Play() {
    if (Pressed() && !moveFree) {
        const Vec3 pointer = Input::mousePosition();
        // Only a press that takes a tile starts a drag: one on empty space would leave a drag
        // under way with no tile, which no release ends.
        if (CellGroup* group = GroupUnder(pointer)) {
            moveMouse = true;
            curGroup = group;
            targetPos = group->object()->localPosition;
            SortgroupsUp();
            Grab(pointer);
        }
    }

    if (curGroup && !gameover && moveMouse) {
        // While held, and once more as it is let go, before the partner search.
        curGroup->object()->Translate(TakePointerMovement());
    }

    if (LetGo() && curGroup && !gameover && moveMouse) {
        moveMouse = false;
        moveFree = true;
        const Vec3 p = curGroup->object()->localPosition;
        for (const Ref<CellGroup>& g : groups) {
            if (g == curGroup) continue;
            const Vec3 q = g->object()->localPosition;
            if (Vec3(p.x - q.x, p.y - q.y, 0).Length() < dockValue) {
                curGroup2 = g;
                targetPos2 = Vec3(targetPos.x, targetPos.y, q.z);
                targetPos = Vec3(q.x, q.y, p.z);
                swapping_ = true;
                return; // both tiles start gliding in the next frame
            }
        }
    }

    if (!moveMouse && moveFree) {
        float m = 0;
        if (curGroup) {
            Object* node = curGroup->object();
            node->localPosition = Vec3::Lerp(node->localPosition, targetPos, 10 * Time::deltaTime);
            m = Vec3::Distance(node->localPosition, targetPos);
        }
        bool near2 = true;
        if (curGroup2) {
            Object* node = curGroup2->object();
            node->localPosition = Vec3::Lerp(node->localPosition, targetPos2, 10 * Time::deltaTime);
            near2 = Vec3::Distance(node->localPosition, targetPos2) < 1;
        }
        if (m < 1 && near2) {
            moveFree = false;
            if (curGroup) curGroup->object()->localPosition = targetPos;
            if (curGroup2) curGroup2->object()->localPosition = targetPos2;
            if (!gameover) {
                CheckGameOver();
                // A swap is one move, counted once both tiles stand in their new slots.
                if (swapping_ && curGroup) Notify(EventName::BoardMove, *curGroup);
                swapping_ = false;
                curGroup = nullptr;
            }
        }
    }
}

void Board_Mosaic::CheckGameOver() {
    for (const Ref<CellGroup>& g : groups) {
        const Vec3 r = g->cells.front()->rightPos;
        const Vec3 p = g->object()->localPosition;
        // Signed on purpose: with every tile standing in a slot this holds only when each tile
        // stands in its own (the slots and the right positions share one grid).
        if (p.x - r.x > 2) return;
        if (p.y - r.y > 2) return;
    }
    Finish();
}

int32_t Board_Mosaic::PiecesPlaced() const {
    int32_t n = 0;
    for (const Ref<CellGroup>& g : groups) {
        if (g->cells.empty()) continue;
        const Vec3 r = g->cells.front()->rightPos;
        const Vec3 p = g->object()->localPosition;
        if (std::fabs(p.x - r.x) <= 2 && std::fabs(p.y - r.y) <= 2) ++n;
    }
    return n;
}

void Board_Mosaic::Restored() {
    curGroup2 = nullptr;
    swapping_ = false;
    moveMouse = false;
    moveFree = false;
}

namespace {

// Where a tile stands and where it belongs, as slot keys (column + row · across, row 0 at the
// bottom).
struct TileSlots {
    int32_t at = -1;
    int32_t home = -1;
};

} // namespace

std::optional<SolveMove> Board_Mosaic::NextSolveMove() {
    if (auto aside = StepAside()) return aside;
    const Camera* cam = Camera::main();
    const float ppu = PixelsPerUnit();
    if (gameover || !texPuzzle || moveFree || moveMouse || !cam || !(ppu > 0)) return std::nullopt;
    const int32_t n = sizeBoardX * sizeBoardY;
    std::vector<Vec3> slots;
    for (int32_t key = 0; key < n; ++key)
        slots.push_back(SlotPosition(key % sizeBoardX, key / sizeBoardX));
    std::vector<CellGroup*> occupant(size_t(n), nullptr);
    std::vector<TileSlots> tiles(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const Cell& piece = *groups[i]->cells.front();
        tiles[i].home = piece.data->posX + (sizeBoardY - 1 - piece.data->posY) * sizeBoardX;
        const Vec3 p = groups[i]->object()->localPosition;
        const int32_t k = int32_t(std::lround((p.x - slots[0].x) / float(sizeCellX)));
        const int32_t j = int32_t(std::lround((p.y - slots[0].y) / float(sizeCellY)));
        if (k < 0 || j < 0 || k >= sizeBoardX || j >= sizeBoardY) continue;
        tiles[i].at = k + j * sizeBoardX;
        occupant[size_t(tiles[i].at)] = groups[i].Get();
    }
    auto screenOf = [&](const Vec3& local) {
        return cam->WorldToScreen(rootCells->WorldMatrix().Apply(local));
    };
    // A tile follows the pointer exactly.
    auto pixels = [ppu](const Vec3& units) { return Vec3(units.x, units.y, 0) * ppu; };
    auto whole = [](const std::optional<SolveMove>& m, const Vec3& delta) {
        return m && Vec3::Distance(m->to - m->from, delta) < 0.5f;
    };

    // The first slot that holds the wrong tile, and the tile that belongs there.
    int32_t wrong = -1;
    size_t mover = 0;
    for (int32_t key = 0; key < n && wrong < 0; ++key)
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].home == key && tiles[i].at != key) {
                wrong = key;
                mover = i;
                break;
            }
    if (wrong < 0) {
        // Every tile is home, yet the board waits for a first move: nudge one and let it go.
        const Vec3 from = screenOf(groups[0]->object()->localPosition);
        return BoardDrag::Stroke(from, Vec3(2, 2, 0));
    }
    if (tiles[mover].at < 0) return std::nullopt;
    const Vec3 here = groups[mover]->object()->localPosition;
    const Vec3 from = screenOf(here);
    if (GroupUnder(from) != groups[mover].Get()) return std::nullopt;
    // Onto the tile in the wrong slot, or, when the screen cannot hold that stroke, onto the tile
    // of the slot nearest to it that the stroke reaches, never one of the slots already right.
    int32_t best = -1;
    float bestDistance = 0;
    for (int32_t key = wrong; key < n; ++key) {
        if (key == tiles[mover].at || !occupant[size_t(key)]) continue;
        const Vec3 stroke = pixels(slots[size_t(key)] - here);
        if (!whole(BoardDrag::Stroke(from, stroke), stroke)) continue;
        const float dist = Vec3::Distance(slots[size_t(key)], slots[size_t(wrong)]);
        if (best < 0 || dist < bestDistance) {
            best = key;
            bestDistance = dist;
        }
    }
    if (best < 0) return std::nullopt;
    return BoardDrag::Stroke(from, pixels(occupant[size_t(best)]->object()->localPosition - here));
}

void Board_Mosaic::KindFields(FieldVisitor& v) {
    v.Field("curGroup2", curGroup2);
    v.Field("targetPos", targetPos);
    v.Field("targetPos2", targetPos2);
    v.Field("moveMouse", moveMouse);
    v.Field("moveFree", moveFree);
}

} // namespace tess
