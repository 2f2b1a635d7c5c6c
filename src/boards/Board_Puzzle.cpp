#include "boards/Board_Puzzle.h"

#include <cstdlib>

#include "pieces/Cell.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Screen.h"

namespace tess {

void Board_Puzzle::Awake() {
    BoardBase::Awake();
    rectScreen = BoardSetup::ScreenRect();
}

DC_CellDraw Board_Puzzle::SetJoints(int posX, int posY) {
    return BoardSetup::SetJoints(groups, sizeBoardX, sizeBoardY, BoardSetup::JointCount(*prefGroup),
                                 posX, posY);
}

void Board_Puzzle::LayOut() {
    for (const Ref<CellGroup>& g : groups) {
        const int32_t x =
            Random::Range(0, 2) == 1 ? Random::Range(-450, -250) : Random::Range(250, 450);
        const int32_t y = Random::Range(-250, 250);
        g->object()->localPosition = Vec3(float(x), float(y), float(-2 * g->index));
        g->UpdateCellPos();
    }
}

void Board_Puzzle::Play() {
    if (Pressed()) {
        const Vec3 pointer = Input::mousePosition();
        if (CellGroup* group = GroupUnder(pointer)) {
            curGroup = group;
            SortGroupsUp();
            mousePos = pointer;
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

    if (LetGo() && curGroup && !gameover) Drop(*curGroup);
}

void Board_Puzzle::Drop(CellGroup& dropped) {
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
    Vec3 link;
    if (CellGroup* g = FindJoin(dropped, link)) {
        dropped.SetToLinkPosition(link);
        g->AddCells(dropped.cells);
        dropped.cells.clear();
        dropped.setted = true;
        curGroup = nullptr;
        CheckGameOver();
        return;
    }
    curGroup = nullptr;
}

CellGroup* Board_Puzzle::FindJoin(const CellGroup& dropped, Vec3& link) const {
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
                const Vec3 v = (q.curPos + (s.rightPos - q.rightPos)) - s.curPos;
                if (v.Length() < dockValue) {
                    link = v;
                    return &g;
                }
            }
        }
    }
    return nullptr;
}

void Board_Puzzle::CheckGameOver() {
    for (const Ref<CellGroup>& g : groups)
        if (!g->setted) return;
    Finish();
}

std::optional<SolveMove> Board_Puzzle::NextSolveMove() {
    const Camera* cam = Camera::main();
    if (!Playing() || gameover || !cam) return std::nullopt;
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

void Board_Puzzle::KindFields(FieldVisitor& v) {
    v.Field("rectScreen", rectScreen);
}

} // namespace tess
