#include "boards/Board_Puzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "boards/PlayView.h"
#include "boards/SpreadLayout.h"
#include "flow/GameType.h"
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

namespace {
// How much of a piece shows while Edges hides it.
constexpr float kFaded = 0.18f;
} // namespace

bool Board_Puzzle::Spreads() const {
    return sizeBoardX > GameType::kPlainMaxPieces || sizeBoardY > GameType::kPlainMaxPieces;
}

void Board_Puzzle::LayOut() {
    if (texPuzzle) {
        // The sheets follow the capture page for page, at their own (softer) scale; what they
        // measure comes in units.
        PieceLook::Build(LookPages(), sizeBoardX, sizeBoardY, sizeCellX, sizeCellY, texelScale,
                         BoardSetup::LookScale(texelScale), look_);
        for (const Ref<CellGroup>& g : groups)
            for (const Ref<Cell>& c : g->cells)
                PieceLook::Attach(*c, look_,
                                  size_t(captureLayout.PageOf(c->data->posX, c->data->posY)));
    }
    if (Spreads()) {
        // The keys in a random order first: the spread lays the pieces out in key order, and
        // the frontmost piece comes first.
        for (size_t i = groups.size(); i > 1; --i)
            std::swap(groups[i - 1], groups[size_t(Random::Range(0, int32_t(i)))]);
        for (size_t k = 0; k < groups.size(); ++k) {
            groups[k]->index = int32_t(k);
            groups[k]->UpdateIndex();
        }
        LaySpread();
    } else if (!Portrait()) {
        for (const Ref<CellGroup>& g : groups) {
            const int32_t x =
                Random::Range(0, 2) == 1 ? Random::Range(-450, -250) : Random::Range(250, 450);
            const int32_t y = Random::Range(-250, 250);
            g->object()->localPosition = Vec3(float(x), float(y), float(-2 * g->index));
            g->UpdateCellPos();
        }
    } else {
        const Band b = ScatterBand(true, PlayArea(true));
        const int32_t depth = std::max(1, int32_t(b.depthMax - b.depthMin) + 1);
        const int32_t along = int32_t(b.along);
        for (const Ref<CellGroup>& g : groups) {
            const float side = Random::Range(0, 2) == 1 ? -1.0f : 1.0f;
            const float y = side * (b.depthMin + float(Random::Range(0, depth)));
            const int32_t x = Random::Range(-along, along + 1);
            g->object()->localPosition = Vec3(float(x), y, float(-2 * g->index));
            g->UpdateCellPos();
        }
    }
    ShowPieces();
}

Board_Puzzle::Band Board_Puzzle::ScatterBand(bool portrait, Vec2 table) const {
    if (!portrait) return Band{250, 449, 250};
    // Above and below the picture, as far as the upright table reaches; tabs included, so a
    // piece starts wholly on the table.
    // Where the table has the room, no piece's body starts over the picture's place.
    const float edge = pictBack->localScale.y * 0.5f;
    const float max = std::max(edge + 20, table.y - float(sizeCellY) * 0.75f - 6);
    const float min = std::min(edge + std::max(20.0f, float(sizeCellY) * 0.5f + 4), max);
    return Band{min, max, std::max(0.0f, table.x - float(sizeCellX) * 0.75f - 6)};
}

void Board_Puzzle::MoveBetweenBands(bool toPortrait) {
    // The bands come from the table the pieces lay on (the camera still fits it) and the one
    // they go to, so a turn there and back puts every piece where it was.
    Vec2 before = PlayArea(!toPortrait);
    if (const PlayView* view = PlayView::Main())
        before = Vec2(view->table.xMax(), view->table.yMax());
    const Band from = ScatterBand(!toPortrait, before),
               to = ScatterBand(toPortrait, PlayArea(toPortrait));
    // Pieces lying over the picture's place stay where they are.
    const float onPicture = (toPortrait ? pictBack->localScale.x : pictBack->localScale.y) * 0.5f;
    for (const Ref<CellGroup>& g : groups) {
        if (g->setted || g->cells.empty() || g == curGroup) continue;
        Vec3& p = g->object()->localPosition;
        const float depth = toPortrait ? p.x : p.y, along = toPortrait ? p.y : p.x;
        if (std::fabs(depth) < onPicture) continue;
        const float span = from.depthMax - from.depthMin;
        const float t =
            span > 0 ? std::clamp((std::fabs(depth) - from.depthMin) / span, 0.0f, 1.0f) : 0.0f;
        const float a = from.along > 0 ? std::clamp(along / from.along, -1.0f, 1.0f) : 0.0f;
        const float d = std::copysign(to.depthMin + t * (to.depthMax - to.depthMin), depth);
        p.x = toPortrait ? a * to.along : d;
        p.y = toPortrait ? d : a * to.along;
        g->UpdateCellPos();
    }
}

void Board_Puzzle::Turned() {
    if (!Playing()) return;
    // A spread table is laid out again for the new shape.
    if (spreadHalf.x > 0) {
        Spread();
        return;
    }
    MoveBetweenBands(Portrait());
}

Vec2 Board_Puzzle::TableHalf() const {
    const Vec2 area = PlayArea(Portrait());
    return Vec2(std::max(area.x, spreadHalf.x), std::max(area.y, spreadHalf.y));
}

Rect Board_Puzzle::Bounds(const CellGroup& g) const {
    // Measured about the group's own origin, then moved there: so the size does not depend on
    // where the group lies (a far-away sum rounds otherwise, and the spread, which sorts by
    // size, would not lay the same pieces out the same way twice).
    const Vec3 at = g.object()->localPosition;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    for (const Ref<Cell>& c : g.cells) {
        const Vec3 p = c->object()->localPosition;
        const size_t k = size_t(c->data->posX + c->data->posY * sizeBoardX);
        Rect d = k < look_.drawn.size() ? look_.drawn[k] : Rect{};
        if (!(d.width > 0)) // not measured: the piece's square
            d = Rect{-float(sizeCellX) * 0.5f, -float(sizeCellY) * 0.5f, float(sizeCellX),
                     float(sizeCellY)};
        if (first) {
            x0 = p.x + d.xMin(), y0 = p.y + d.yMin(), x1 = p.x + d.xMax(), y1 = p.y + d.yMax();
            first = false;
        }
        x0 = std::min(x0, p.x + d.xMin());
        y0 = std::min(y0, p.y + d.yMin());
        x1 = std::max(x1, p.x + d.xMax());
        y1 = std::max(y1, p.y + d.yMax());
    }
    return Rect{at.x + x0, at.y + y0, x1 - x0, y1 - y0};
}

void Board_Puzzle::Spread() {
    if (!Playing() || gameover || curGroup) return;
    LaySpread();
}

void Board_Puzzle::LaySpread() {
    std::vector<CellGroup*> loose;
    std::vector<Vec2> sizes, offsets;
    for (const Ref<CellGroup>& g : groups) {
        if (g->setted || g->cells.empty()) continue;
        const Rect b = Bounds(*g);
        const Vec3 at = g->object()->localPosition;
        loose.push_back(g.Get());
        sizes.push_back(Vec2(b.width, b.height));
        offsets.push_back(Vec2(b.x + b.width * 0.5f - at.x, b.y + b.height * 0.5f - at.y));
    }
    if (loose.empty()) return;
    const Vec3 pc = pictBack->localPosition;
    const Vec3 ps = pictBack->localScale;
    const Rect place{pc.x - ps.x * 0.5f, pc.y - ps.y * 0.5f, ps.x, ps.y};
    const Rect free = FreeScreen();
    const float aspect = free.height > 0 ? free.width / free.height : 16.0f / 9.0f;
    const float gap = std::max(4.0f, float(std::min(sizeCellX, sizeCellY)) * 0.12f);
    const SpreadLayout::Result r = SpreadLayout::Lay(sizes, place, aspect, gap);
    for (size_t i = 0; i < loose.size(); ++i) {
        Vec3& p = loose[i]->object()->localPosition;
        p.x = r.centres[i].x - offsets[i].x;
        p.y = r.centres[i].y - offsets[i].y;
        loose[i]->UpdateCellPos();
    }
    spreadHalf =
        Vec2(std::max(-r.table.xMin(), r.table.xMax()), std::max(-r.table.yMin(), r.table.yMax()));
    FeedTable();
    // The view goes back out to show the whole grown table.
    if (PlayView* view = PlayView::Main()) view->ShowWhole();
}

bool Board_Puzzle::HasEdge(const CellGroup& g) const {
    for (const Ref<Cell>& c : g.cells) {
        const DC_Cell& d = *c->data;
        if (d.posX == 0 || d.posY == 0 || d.posX == sizeBoardX - 1 || d.posY == sizeBoardY - 1)
            return true;
    }
    return false;
}

bool Board_Puzzle::Takeable(const CellGroup& g) const {
    return !edgesOnly || HasEdge(g);
}

void Board_Puzzle::ToggleEdges() {
    if (!Playing() || gameover || curGroup) return;
    bool anyEdge = false;
    for (const Ref<CellGroup>& g : groups)
        if (!g->setted && !g->cells.empty() && HasEdge(*g)) anyEdge = true;
    edgesOnly = !edgesOnly && anyEdge;
    ShowPieces();
}

void Board_Puzzle::Dropped() {
    if (edgesOnly) {
        bool anyEdge = false;
        for (const Ref<CellGroup>& g : groups)
            if (!g->setted && !g->cells.empty() && HasEdge(*g)) anyEdge = true;
        edgesOnly = anyEdge;
    }
    ShowPieces();
}

void Board_Puzzle::ShowPieces() {
    for (const Ref<CellGroup>& g : groups) {
        if (g->cells.empty()) continue;
        const float opacity = g->setted || Takeable(*g) ? 1.0f : kFaded;
        for (const Ref<Cell>& c : g->cells)
            if (c->mesh && c->mesh->material) c->mesh->material->color.a = opacity;
        PieceLook::Show(*g, !g->setted, opacity);
        PieceLook::Lift(*g, g == curGroup);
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
            PieceLook::Lift(*group, true);
        }
    }
    if (!curGroup || gameover) return;
    // While held, and once more as it is let go: the group follows the pointer in the view.
    curGroup->object()->Translate(TakePointerMovement());
    KeepInView(*curGroup);
    if (LetGo()) {
        Drop(*curGroup);
        Dropped();
    }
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
    // Moved from one loose spot to another: nothing on the picture changed, so it is no move.
    if (moved) Notify(EventName::BoardShifted, dropped);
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
        CellGroup& g = **it;
        if (g.setted || g.cells.empty() || !Takeable(g)) continue;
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

void Board_Puzzle::Restored() {
    // A table grown by a spread before the game was kept: it holds the loose groups again.
    const Vec2 area = PlayArea(Portrait());
    spreadHalf = Vec2();
    for (const Ref<CellGroup>& g : groups) {
        if (g->setted || g->cells.empty()) continue;
        const Rect b = Bounds(*g);
        const Vec2 half(std::max(-b.xMin(), b.xMax()), std::max(-b.yMin(), b.yMax()));
        if (half.x > area.x || half.y > area.y)
            spreadHalf = Vec2(std::max({spreadHalf.x, half.x, area.x}),
                              std::max({spreadHalf.y, half.y, area.y}));
    }
    edgesOnly = false;
    ShowPieces();
}

void Board_Puzzle::KindFields(FieldVisitor& v) {
    v.Field("rectScreen", rectScreen);
    v.Field("edgesOnly", edgesOnly);
    v.Field("spreadHalf", spreadHalf);
}

} // namespace tess
