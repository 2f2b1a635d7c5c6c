#include "boards/Board_Puzzle.h"

#include <cstdlib>

#include "events/EventDispatcher.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/RenderTarget.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

namespace tess {

Board_Puzzle::~Board_Puzzle() {
    Release();
}

void Board_Puzzle::Awake() {
    pictOver->SetActive(false);
    prefGroup->object()->SetActive(false);
    rectScreen = BoardSetup::ScreenRect();
}

bool Board_Puzzle::OnMessage(std::string_view op, const Args*) {
    if (op != "SetData") return false;
    SetData();
    return true;
}

void Board_Puzzle::SetData() {
    const BoardSetup::Choice choice = BoardSetup::CurrentChoice();
    sizeBoardX = choice.piecesX;
    sizeBoardY = choice.piecesY;
    if (!choice.image || sizeBoardX < 1 || sizeBoardY < 1) {
        Log::Write("Board_Puzzle: no picture or piece count to build the board from");
        return;
    }
    BoardSetup::SizeFromPicture(*choice.image, *pictBack, *pictOver, sizeBoardX, sizeBoardY,
                                sizeCellX, sizeCellY);
    dockValue = BoardSetup::DockValue(sizeCellX, sizeCellY, 4);
    rTex = BoardSetup::PrepareCapture(*prefGroup, *camDraw, *pictBack, choice.image);
    BoardSetup::SetPlaneTexture(*pictBack, nullptr);
    BoardSetup::SetPlaneTexture(*pictOver, choice.image);
    BoardCreate();
}

void Board_Puzzle::BoardCreate() {
    groups = BoardSetup::CreateGroups(*rootCells, *prefGroup, sizeBoardX, sizeBoardY, sizeCellX,
                                      sizeCellY, pictBack->localScale);
    BoardSetup::AssignJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup));
    StartTask(DrawingCells());
}

DC_CellDraw Board_Puzzle::SetJoints(int posX, int posY) {
    return BoardSetup::SetJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup),
                                 posX, posY);
}

Task Board_Puzzle::DrawingCells() {
    BoardSetup::BeginCapture(*camDraw, texPuzzle, groups);
    co_await Wait(0.1f);
    if (!rTex) co_return; // the target could not be made; the log says why
    texPuzzle = BoardSetup::FinishCapture(*rTex, *camDraw, groups, sizeBoardX, sizeBoardY,
                                          sizeCellX, sizeCellY);
    for (const Ref<CellGroup>& g : groups) {
        const int32_t x =
            Random::Range(0, 2) == 1 ? Random::Range(-450, -250) : Random::Range(250, 450);
        const int32_t y = Random::Range(-250, 250);
        g->object()->localPosition = Vec3(float(x), float(y), float(-2 * g->index));
        g->UpdateCellPos();
    }
    playing_ = true;
}

void Board_Puzzle::Update() {
    guiOver = UI::IsPointerOverControl();
    if (guiOver) return;

    if (Input::GetMouseButtonDown(0) && !gameover) {
        const Vec3 pointer = Input::mousePosition();
        if (auto hit = Raycast(pointer); hit && hit->collider) {
            Object* hitObject = hit->collider->object();
            if (hitObject->name.find("Cell") != std::string::npos && hitObject->parent()) {
                Object* pieceNode = hitObject->parent();
                Cell* cell = pieceNode->GetComponent<Cell>();
                CellGroup* group = cell && pieceNode->parent()
                                       ? pieceNode->parent()->GetComponent<CellGroup>()
                                       : nullptr;
                if (group) {
                    curGroup = group;
                    SortGroupsUp();
                    mousePos = pointer;
                }
            }
        }
    }

    const Camera* cam = Camera::main();
    if (Input::GetMouseButton(0) && curGroup && !gameover && cam) {
        const Vec3 pointer = Input::mousePosition();
        const Vec3 d = pointer - mousePos;
        const float k = (float(Screen::height) / cam->orthographicSize) * 0.5f;
        Object* node = curGroup->object();
        node->Translate(Vec3(d.x / k, d.y / k, 0));
        Vec3 p = node->localPosition;
        if (p.x < rectScreen.xMin()) p.x = rectScreen.xMin();
        if (p.x > rectScreen.xMax()) p.x = rectScreen.xMax();
        if (p.y < rectScreen.yMin()) p.y = rectScreen.yMin();
        if (p.y > rectScreen.yMax()) p.y = rectScreen.yMax();
        node->localPosition = p;
        mousePos = pointer;
    }

    if (Input::GetMouseButtonUp(0) && curGroup && !gameover) {
        CellGroup& dropped = *curGroup;
        dropped.UpdateCellPos();
        const Cell& p0 = *dropped.cells.front();
        const Vec3 v = p0.rightPos - p0.curPos;
        if (v.Length() < dockValue) {
            dropped.SetToRightPosition(v);
            SortgroupsDown();
            curGroup = nullptr;
            CheckGameOver();
            return;
        }
        for (const Ref<CellGroup>& gr : groups) {
            CellGroup& g = *gr;
            if (&g == &dropped || g.setted) continue;
            for (const Ref<Cell>& sr : dropped.cells) {
                const Cell& s = *sr;
                for (const Ref<Cell>& qr : g.cells) {
                    const Cell& q = *qr;
                    const int32_t dx = std::abs(s.data->posX - q.data->posX);
                    const int32_t dy = std::abs(s.data->posY - q.data->posY);
                    if (!((dx == 0 && dy == 1) || (dy == 0 && dx == 1))) continue;
                    const Vec3 link = (q.curPos + (s.rightPos - q.rightPos)) - s.curPos;
                    if (link.Length() < dockValue) {
                        dropped.SetToLinkPosition(link);
                        g.AddCells(dropped.cells);
                        dropped.cells.clear();
                        dropped.setted = true;
                        curGroup = nullptr;
                        CheckGameOver();
                        return;
                    }
                }
            }
        }
        curGroup = nullptr;
    }
}

void Board_Puzzle::SortGroupsUp() {
    BoardSetup::SortGroupsUp(groups, *curGroup);
}

void Board_Puzzle::SortgroupsDown() {
    BoardSetup::SortGroupsDown(groups, *curGroup);
}

void Board_Puzzle::CheckGameOver() {
    for (const Ref<CellGroup>& g : groups)
        if (!g->setted) return;
    gameover = true;
    pictOver->SetActive(true);
    StartTask(GameOver());
}

Task Board_Puzzle::GameOver() {
    co_await Wait(0.5f);
    EventDispatcher::SendEvent(EventName::GameOver, Args{});
}

std::optional<SolveMove> Board_Puzzle::NextSolveMove() {
    const Camera* cam = Camera::main();
    if (!playing_ || gameover || !cam) return std::nullopt;
    // The frontmost loose group: a press on its first piece cannot hit anything else.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const CellGroup& g = **it;
        if (g.setted || g.cells.empty()) continue;
        const Cell& first = *g.cells.front();
        const Vec3 right = rootCells->WorldMatrix().Apply(first.rightPos);
        return SolveMove{cam->WorldToScreen(first.object()->WorldPosition()),
                         cam->WorldToScreen(right)};
    }
    return std::nullopt;
}

void Board_Puzzle::OnDestroy() {
    Release();
}

void Board_Puzzle::Release() {
    BoardSetup::ReleaseCapture(texPuzzle, rTex, camDraw.Get());
}

void Board_Puzzle::Fields(FieldVisitor& v) {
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
    v.Field("gameover", gameover);
    v.Field("sizeBoardX", sizeBoardX);
    v.Field("sizeBoardY", sizeBoardY);
    v.Field("rectScreen", rectScreen);
}

} // namespace tess
