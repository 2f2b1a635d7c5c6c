#include "boards/Board_Puzzle.h"

#include <algorithm>
#include <cstdlib>

#include "pieces/Cell.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"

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

void Board_Puzzle::ViewChanged(const Rect& visible) {
    rectScreen = visible;
    // Pieces already down come back into view.
    for (const Ref<CellGroup>& g : groups)
        if (!g->setted && !g->cells.empty() && g != curGroup) {
            KeepInView(*g);
            g->UpdateCellPos();
        }
}

void Board_Puzzle::KeepInView(CellGroup& g) const {
    // Every piece's centre at least half a piece inside the view, when the group fits in it;
    // else its first piece.
    const float mx = std::min(float(sizeCellX) * 0.5f, rectScreen.width * 0.25f);
    const float my = std::min(float(sizeCellY) * 0.5f, rectScreen.height * 0.25f);
    Object* node = g.object();
    Vec3 lo = node->localPosition, hi = lo;
    for (const Ref<Cell>& c : g.cells) {
        const Vec3 p = node->localPosition + c->object()->localPosition;
        lo = Vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
        hi = Vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
    }
    auto shift = [](float lo, float hi, float min, float max) {
        if (hi - lo > max - min) return 0.0f; // larger than the view: only the origin is held
        if (lo < min) return min - lo;
        if (hi > max) return max - hi;
        return 0.0f;
    };
    Vec3 p = node->localPosition;
    p.x += shift(lo.x, hi.x, rectScreen.xMin() + mx, rectScreen.xMax() - mx);
    p.y += shift(lo.y, hi.y, rectScreen.yMin() + my, rectScreen.yMax() - my);
    p.x = std::clamp(p.x, rectScreen.xMin() + mx, rectScreen.xMax() - mx);
    p.y = std::clamp(p.y, rectScreen.yMin() + my, rectScreen.yMax() - my);
    node->localPosition = p;
}

void Board_Puzzle::Play() {
    if (Pressed()) {
        const Vec3 pointer = Input::mousePosition();
        if (CellGroup* group = GroupUnder(pointer)) {
            curGroup = group;
            SortGroupsUp();
            mousePos = pointer;
            pressedAt_ = group->object()->localPosition;
        }
    }
    if (!curGroup || gameover) return;
    // While held, and once more as it is let go: the group follows the pointer in the view.
    curGroup->object()->Translate(TakePointerMovement());
    KeepInView(*curGroup);
    if (LetGo()) Drop(*curGroup);
}

void Board_Puzzle::Drop(CellGroup& dropped) {
    const Vec3 at = dropped.object()->localPosition;
    const bool moved = at.x != pressedAt_.x || at.y != pressedAt_.y;
    dropped.UpdateCellPos();
    const Cell& p0 = *dropped.cells.front();
    const Vec3 v = p0.rightPos - p0.curPos;
    if (v.Length() < dockValue) {
        dropped.SetToRightPosition(v);
        SortgroupsDown();
        curGroup = nullptr;
        CheckGameOver();
        Notify(EventName::BoardPieceSnapped, dropped);
        Notify(EventName::BoardMove, dropped);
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
        Notify(EventName::BoardGroupsJoined, *g);
        Notify(EventName::BoardMove, *g);
        return;
    }
    curGroup = nullptr;
    if (moved) Notify(EventName::BoardMove, dropped);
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
