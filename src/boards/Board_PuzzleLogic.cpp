#include "boards/Board_PuzzleLogic.h"

#include <algorithm>

#include "boards/BoardDrag.h"
#include "boards/PlayView.h"
#include "pieces/Cell.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace tess {

void Board_PuzzleLogic::BeforeBuild() {
    home_ = object()->localPosition;
}

void Board_PuzzleLogic::Sized() {
    Arrange();
}

float Board_PuzzleLogic::OfferY() const {
    return -(pictBack->localScale.y * 0.5f + 24 + float(sizeCellY));
}
float Board_PuzzleLogic::TableTop() const {
    return pictBack->localScale.y * 0.5f + 12;
}
float Board_PuzzleLogic::TableBottom() const {
    return OfferY() - float(sizeCellY) - 12;
}

void Board_PuzzleLogic::Arrange() {
    if (!Portrait()) {
        // The picture moves left to leave room for the offer point on its right.
        object()->localPosition = home_ + Vec3(-128, 0, 0);
        startPos = Vec3(430, -40, startPos.z);
        return;
    }
    // Upright: the offer point below the picture, the two centred on the screen together.
    object()->localPosition = home_ + Vec3(0, -(TableTop() + TableBottom()) * 0.5f, 0);
    startPos = Vec3(0, OfferY(), startPos.z);
}

Vec2 Board_PuzzleLogic::PlayArea(bool portrait) const {
    if (!portrait) return BoardBase::PlayArea(false);
    return Vec2(pictBack->localScale.x * 0.5f / kPortraitPictureShare,
                (TableTop() - TableBottom()) * 0.5f);
}

DC_CellDraw Board_PuzzleLogic::SetJoints(int posX, int posY) {
    return BoardSetup::SetJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup),
                                 posX, posY);
}

void Board_PuzzleLogic::LayOut() {
    // The piece on offer reads as a piece, as the jigsaw's loose ones do.
    if (texPuzzle) {
        PieceLook::Build(LookPages(), sizeBoardX, sizeBoardY, sizeCellX, sizeCellY, texelScale,
                         BoardSetup::LookScale(texelScale), look_);
        for (const Ref<CellGroup>& g : groups)
            for (const Ref<Cell>& c : g->cells)
                PieceLook::Attach(*c, look_, 0);
    }
    // Every piece waits out of sight until it is offered.
    for (const Ref<CellGroup>& g : groups)
        g->object()->localPosition = Vec3(0, kWaitingY, 0);
    const int32_t n = int32_t(groups.size());
    for (int i = 0; i < 100; ++i) {
        curGroup = groups[size_t(Random::Range(0, n))];
        SortgroupsUp();
    }
    curGroup = nullptr;
    nextGroup = groups[0];
}

void Board_PuzzleLogic::Play() {
    if (Pressed()) {
        const Vec3 pointer = Input::mousePosition();
        if (CellGroup* group = GroupUnder(pointer)) {
            curGroup = group;
            SortgroupsUp();
            Grab(pointer);
            PieceLook::Lift(*group, true);
        }
    }

    if (curGroup && !gameover) {
        // While held, and once more as it is let go, before the drop test.
        curGroup->object()->Translate(TakePointerMovement());
    } else if (!curGroup && nextGroup && !nextGroup->setted) {
        startPos.z = float(-2 * nextGroup->index);
        Object* node = nextGroup->object();
        node->localPosition = Vec3::Lerp(node->localPosition, startPos, 10 * Time::deltaTime);
    }

    if (LetGo() && curGroup && !gameover) {
        CellGroup& dropped = *curGroup;
        const Vec3 p = dropped.object()->localPosition;
        const Vec3 delta = dropped.cells.front()->rightPos - Vec3(p.x, p.y, 0);
        if (delta.Length() < dockValue) {
            dropped.SetToRightPosition(delta);
            PieceLook::Show(dropped, false, 1);
            SortgroupsDown();
            if (curGroup == nextGroup) nextGroup = nullptr;
            curGroup = nullptr;
            CheckGameOver();
            Notify(EventName::BoardPieceSnapped, dropped);
            Notify(EventName::BoardMove, dropped);
        } else {
            PieceLook::Lift(dropped, false);
            curGroup = nullptr; // from the next frame on it glides back to the offer point
        }
    }
}

void Board_PuzzleLogic::ViewChanged(const Rect& visible) {
    // The pieces not yet offered wait below the screen's bottom edge (under the banner is not
    // enough), out of sight and out of the pointer's reach.
    // The screen's bottom edge as the whole table's view has it, whatever the zoom: a zoomed view
    // never reaches lower.
    float bottom = visible.yMin();
    if (PlayView* view = PlayView::Main())
        bottom -= PlayView::FreeScreen(view->topReserve).y * view->FitUnitsPerPixel();
    else if (const Camera* cam = Camera::main())
        bottom = cam->ScreenToWorld(Vec3(0, 0, 0)).y - rootCells->WorldPosition().y;
    const float below = std::min(kWaitingY, bottom - 2.0f * float(sizeCellY) - 8);
    for (const Ref<CellGroup>& g : groups)
        if (!g->setted && g != nextGroup && g != curGroup) {
            Vec3& p = g->object()->localPosition;
            if (p.x == 0 && p.y <= kWaitingY) p.y = below;
        }
}

void Board_PuzzleLogic::CheckGameOver() {
    if (!nextGroup) {
        for (const Ref<CellGroup>& g : groups)
            if (!g->setted) {
                nextGroup = g;
                break;
            }
    }
    if (nextGroup) return;
    Finish();
}

void Board_PuzzleLogic::Restored() {
    for (const Ref<CellGroup>& g : groups) {
        PieceLook::Show(*g, !g->setted, 1);
        PieceLook::Lift(*g, false);
    }
    nextGroup = nullptr;
    CheckGameOver();
}

std::optional<SolveMove> Board_PuzzleLogic::NextSolveMove() {
    if (auto aside = StepAside()) return aside;
    const Camera* cam = Camera::main();
    const float k = PixelsPerUnit();
    if (gameover || !nextGroup || !cam || !(k > 0)) return std::nullopt;
    Object* node = nextGroup->object();
    const Vec3 from = cam->WorldToScreen(node->WorldPosition());
    // Still on its way in from the waiting row, or covered by something else: let it come on.
    if (!BoardDrag::OnScreen(from) || GroupUnder(from) != nextGroup.Get()) return std::nullopt;
    // The piece follows the pointer exactly. When the screen cannot hold the whole stroke, the
    // piece goes part of the way; the next stroke picks it up in the very next frame, before it
    // can glide back.
    const Vec3 d = nextGroup->cells.front()->rightPos - node->localPosition;
    return BoardDrag::Stroke(from, Vec3(d.x, d.y, 0) * k);
}

void Board_PuzzleLogic::KindFields(FieldVisitor& v) {
    v.Field("startPos", startPos);
    v.Field("nextGroup", nextGroup);
}

} // namespace tess
