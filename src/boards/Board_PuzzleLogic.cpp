#include "boards/Board_PuzzleLogic.h"

#include "boards/BoardDrag.h"
#include "events/EventDispatcher.h"
#include "pieces/Cell.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/RenderTarget.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"

namespace tess {

Board_PuzzleLogic::~Board_PuzzleLogic() {
    Release();
}

void Board_PuzzleLogic::Awake() {
    pictOver->SetActive(false);
    prefGroup->object()->SetActive(false);
}

bool Board_PuzzleLogic::OnMessage(std::string_view op, const Args*) {
    if (op != "SetData") return false;
    SetData();
    return true;
}

void Board_PuzzleLogic::SetData() {
    // The picture moves left to leave room for the offer point on its right.
    object()->Translate(Vec3(-128, 0, 0));
    const BoardSetup::Choice choice = BoardSetup::CurrentChoice();
    sizeBoardX = choice.piecesX;
    sizeBoardY = choice.piecesY;
    if (!choice.image || sizeBoardX < 1 || sizeBoardY < 1) {
        Log::Write("Board_PuzzleLogic: no picture or piece count to build the board from");
        return;
    }
    BoardSetup::SizeFromPicture(*choice.image, *pictBack, *pictOver, sizeBoardX, sizeBoardY,
                                sizeCellX, sizeCellY);
    dockValue = BoardSetup::DockValue(sizeCellX, sizeCellY, 4);
    startPos = Vec3(430, -40, 0);
    rTex = BoardSetup::PrepareCapture(*prefGroup, *camDraw, *pictBack, choice.image);
    BoardSetup::SetPlaneTexture(*pictBack, choice.image);
    BoardSetup::SetPlaneTexture(*pictOver, choice.image);
    BoardCreate();
}

void Board_PuzzleLogic::BoardCreate() {
    groups = BoardSetup::CreateGroups(*rootCells, *prefGroup, sizeBoardX, sizeBoardY, sizeCellX,
                                      sizeCellY, pictBack->localScale);
    BoardSetup::AssignJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup));
    StartTask(DrawingCells());
}

DC_CellDraw Board_PuzzleLogic::SetJoints(int posX, int posY) {
    return BoardSetup::SetJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup),
                                 posX, posY);
}

Task Board_PuzzleLogic::DrawingCells() {
    BoardSetup::BeginCapture(*camDraw, texPuzzle, groups);
    co_await Wait(0.1f);
    if (!rTex) co_return; // the target could not be made; the log says why
    texPuzzle = BoardSetup::FinishCapture(*rTex, *camDraw, groups, sizeBoardX, sizeBoardY,
                                          sizeCellX, sizeCellY);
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

void Board_PuzzleLogic::Update() {
    guiOver = UI::IsPointerOverControl();
    if (guiOver) return;

    if (Input::GetMouseButtonDown(0) && !gameover) {
        const Vec3 pointer = Input::mousePosition();
        if (CellGroup* group = BoardDrag::GroupUnder(pointer)) {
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

    if (Input::GetMouseButtonUp(0) && curGroup && !gameover) {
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

void Board_PuzzleLogic::SortgroupsUp() {
    BoardSetup::SortGroupsUp(groups, *curGroup);
}

void Board_PuzzleLogic::SortgroupsDown() {
    BoardSetup::SortGroupsDown(groups, *curGroup);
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
    gameover = true;
    pictOver->SetActive(true);
    StartTask(GameOver());
}

Task Board_PuzzleLogic::GameOver() {
    co_await Wait(0.5f);
    EventDispatcher::SendEvent(EventName::GameOver, Args{});
}

std::optional<SolveMove> Board_PuzzleLogic::NextSolveMove() {
    const Camera* cam = Camera::main();
    if (gameover || !nextGroup || !cam || !(UIRoot::size > 0)) return std::nullopt;
    Object* node = nextGroup->object();
    const Vec3 from = cam->WorldToScreen(node->WorldPosition());
    // Still on its way in from the waiting row, or covered by something else: let it come on.
    if (!BoardDrag::OnScreen(from) || BoardDrag::GroupUnder(from) != nextGroup.Get())
        return std::nullopt;
    // The drag moves the piece by the pointer's movement divided by the canvas factor. When the
    // screen cannot hold the whole stroke, the piece goes part of the way; the next stroke picks it
    // up in the very next frame, before it can glide back.
    const Vec3 d = nextGroup->cells.front()->rightPos - node->localPosition;
    return BoardDrag::Stroke(from, Vec3(d.x, d.y, 0) * UIRoot::size);
}

void Board_PuzzleLogic::OnDestroy() {
    Release();
}

void Board_PuzzleLogic::Release() {
    BoardSetup::ReleaseCapture(texPuzzle, rTex, camDraw.Get());
}

void Board_PuzzleLogic::Fields(FieldVisitor& v) {
    v.Field("rootCells", rootCells);
    v.Field("pictBack", pictBack);
    v.Field("pictOver", pictOver);
    v.Field("prefGroup", prefGroup);
    v.Field("camDraw", camDraw);
    v.Field("groups", groups);
    v.Field("guiOver", guiOver);
    v.Field("curGroup", curGroup);
    v.Field("mousePos", mousePos);
    v.Field("sizeCellX", sizeCellX);
    v.Field("sizeCellY", sizeCellY);
    Texture* target = rTex;
    v.Field("rTex", target);
    Texture* capture = texPuzzle;
    v.Field("texPuzzle", capture);
    v.Field("dockValue", dockValue);
    v.Field("startPos", startPos);
    v.Field("nextGroup", nextGroup);
    v.Field("gameover", gameover);
    v.Field("sizeBoardX", sizeBoardX);
    v.Field("sizeBoardY", sizeBoardY);
}

} // namespace tess
