#include "boards/Board_PuzzleLogic.h"

#include "boards/BoardDrag.h"
#include "pieces/Cell.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "ui/UIRoot.h"

namespace tess {

void Board_PuzzleLogic::BeforeBuild() {
    // The picture moves left to leave room for the offer point on its right.
    object()->Translate(Vec3(-128, 0, 0));
}

void Board_PuzzleLogic::Sized() {
    startPos = Vec3(430, -40, 0);
}

DC_CellDraw Board_PuzzleLogic::SetJoints(int posX, int posY) {
    return BoardSetup::SetJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup),
                                 posX, posY);
}

void Board_PuzzleLogic::LayOut() {
    // Every piece waits out of sight until it is offered.
    for (const Ref<CellGroup>& g : groups)
        g->object()->localPosition = Vec3(0, -800, 0);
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
            mousePos = pointer;
        }
    }

    if (Input::GetMouseButton(0) && curGroup && !gameover) {
        const Vec3 pointer = Input::mousePosition();
        const Vec3 d = pointer - mousePos;
        curGroup->object()->Translate(Vec3(d.x, d.y, 0) / UIRoot::size);
        mousePos = pointer;
    } else if (!curGroup && nextGroup && !nextGroup->setted) {
        startPos.z = float(-2 * nextGroup->index);
        Object* node = nextGroup->object();
        node->localPosition = Vec3::Lerp(node->localPosition, startPos, 10 * Time::deltaTime);
    }

    if (LetGo() && curGroup && !gameover) {
        const Vec3 p = curGroup->object()->localPosition;
        const Vec3 delta = curGroup->cells.front()->rightPos - Vec3(p.x, p.y, 0);
        if (delta.Length() < dockValue) {
            curGroup->SetToRightPosition(delta);
            SortgroupsDown();
            if (curGroup == nextGroup) nextGroup = nullptr;
            curGroup = nullptr;
            CheckGameOver();
        } else {
            curGroup = nullptr; // from the next frame on it glides back to the offer point
        }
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
    nextGroup = nullptr;
    CheckGameOver();
}

std::optional<SolveMove> Board_PuzzleLogic::NextSolveMove() {
    if (auto aside = StepAside()) return aside;
    const Camera* cam = Camera::main();
    if (gameover || !nextGroup || !cam || !(UIRoot::size > 0)) return std::nullopt;
    Object* node = nextGroup->object();
    const Vec3 from = cam->WorldToScreen(node->WorldPosition());
    // Still on its way in from the waiting row, or covered by something else: let it come on.
    if (!BoardDrag::OnScreen(from) || GroupUnder(from) != nextGroup.Get()) return std::nullopt;
    // The drag moves the piece by the pointer's movement divided by the canvas factor. When the
    // screen cannot hold the whole stroke, the piece goes part of the way; the next stroke picks it
    // up in the very next frame, before it can glide back.
    const Vec3 d = nextGroup->cells.front()->rightPos - node->localPosition;
    return BoardDrag::Stroke(from, Vec3(d.x, d.y, 0) * UIRoot::size);
}

void Board_PuzzleLogic::KindFields(FieldVisitor& v) {
    v.Field("startPos", startPos);
    v.Field("nextGroup", nextGroup);
}

} // namespace tess
