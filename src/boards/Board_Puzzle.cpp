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
            Grab(pointer);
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

// Looks only at each dropped piece's true neighbours, through a grid of the board's places, and
// among the pairs that fit takes the one a walk over every pair would meet first: the lowest
// group key, then the dropped piece that comes first in its group, then the neighbour that comes
// first in its own.
CellGroup* Board_Puzzle::FindJoin(const CellGroup& dropped, Vec3& link) const {
    struct Place {
        const Cell* cell = nullptr;
        int32_t group = -1; // key of the group holding it
        int32_t order = 0;  // its position in that group's pieces
    };
    // Kept between drops so that a drop allocates nothing; boards live on the main thread only.
    static std::vector<Place> grid;
    const int32_t cols = sizeBoardX, rows = sizeBoardY;
    if (cols <= 0 || rows <= 0) return nullptr;
    grid.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), Place{});
    for (size_t k = 0; k < groups.size(); ++k) {
        const CellGroup& g = *groups[k];
        if (&g == &dropped || g.setted) continue;
        for (size_t j = 0; j < g.cells.size(); ++j) {
            const Cell& c = *g.cells[j];
            const int32_t x = c.data->posX, y = c.data->posY;
            if (x < 0 || y < 0 || x >= cols || y >= rows) continue;
            grid[static_cast<size_t>(y) * cols + x] = {&c, static_cast<int32_t>(k),
                                                       static_cast<int32_t>(j)};
        }
    }
    static constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int32_t bestGroup = -1, bestOrder = 0;
    size_t bestPiece = 0;
    for (size_t i = 0; i < dropped.cells.size(); ++i) {
        const Cell& s = *dropped.cells[i];
        for (const auto& step : kSteps) {
            const int32_t x = s.data->posX + step[0], y = s.data->posY + step[1];
            if (x < 0 || y < 0 || x >= cols || y >= rows) continue;
            const Place& p = grid[static_cast<size_t>(y) * cols + x];
            if (!p.cell) continue;
            // A later dropped piece wins only with a lower group key; the same piece also with
            // an earlier neighbour in the same group.
            const bool earlier = bestGroup < 0 || p.group < bestGroup ||
                                 (p.group == bestGroup && i == bestPiece && p.order < bestOrder);
            if (!earlier) continue;
            const Cell& q = *p.cell;
            const Vec3 v = (q.curPos + (s.rightPos - q.rightPos)) - s.curPos;
            if (v.Length() < dockValue) {
                bestGroup = p.group;
                bestOrder = p.order;
                bestPiece = i;
                link = v;
            }
        }
    }
    return bestGroup >= 0 ? groups[static_cast<size_t>(bestGroup)].Get() : nullptr;
}

void Board_Puzzle::CheckGameOver() {
    for (const Ref<CellGroup>& g : groups)
        if (!g->setted) return;
    Finish();
}

std::optional<SolveMove> Board_Puzzle::NextSolveMove() {
    const Camera* cam = Camera::main();
    if (!Playing() || gameover || !cam) return std::nullopt;
    // The frontmost loose group: a press on its first piece cannot hit anything else, but only
    // where the piece is drawn. On a small piece the centre can lie on the edge of a blank, where
    // the runner's rounding of the point decides, so the press goes to the first point, from the
    // centre outwards, around which the group is taken a quarter pixel away in every direction.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const CellGroup& g = **it;
        if (g.setted || g.cells.empty()) continue;
        const Cell& first = *g.cells.front();
        const Vec3 at = cam->WorldToScreen(first.object()->WorldPosition());
        const Vec3 right = cam->WorldToScreen(rootCells->WorldMatrix().Apply(first.rightPos));
        const float k = PixelsPerUnit();
        const float rx = 0.5f * float(sizeCellX) * k, ry = 0.5f * float(sizeCellY) * k;
        const auto takes = [&](Vec3 p) {
            for (const Vec3 e : {Vec3(0, 0, 0), Vec3(0.25f, 0.25f, 0), Vec3(-0.25f, 0.25f, 0),
                                 Vec3(0.25f, -0.25f, 0), Vec3(-0.25f, -0.25f, 0)})
                if (GroupUnder(p + e) != &g) return false;
            return true;
        };
        constexpr int kSteps = 4;
        for (int ring = 0; ring <= kSteps; ++ring)
            for (int j = -ring; j <= ring; ++j)
                for (int i = -ring; i <= ring; ++i) {
                    if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                    const Vec3 d(rx * float(i) / kSteps, ry * float(j) / kSteps, 0);
                    if (takes(at + d)) return SolveMove{at + d, right + d};
                }
        return SolveMove{at, right};
    }
    return std::nullopt;
}

void Board_Puzzle::KindFields(FieldVisitor& v) {
    v.Field("rectScreen", rectScreen);
}

} // namespace tess
