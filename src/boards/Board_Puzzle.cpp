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
