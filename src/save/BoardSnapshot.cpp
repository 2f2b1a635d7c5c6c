#include "save/BoardSnapshot.h"

#include <cmath>
#include <memory>

#include "boards/BoardBase.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "boards/PlayView.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "platform/Object.h"

namespace tess {
namespace {

int32_t PieceNumber(const Cell& c) {
    return c.data->posX + c.data->posY * c.data->sizeBoardX;
}

bool Near(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) <= 0.5f && std::fabs(a.y - b.y) <= 0.5f;
}

// Whether play on this board could have left its groups so. A state it cannot reach may be one
// it can never finish (a mosaic slot left empty for good), so such a save is refused whole.
bool Reachable(const BoardBase& board, const SavedGame& game, std::string& why) {
    if (const auto* mosaic = dynamic_cast<const Board_Mosaic*>(&board)) {
        // Every tile stands in a slot of the grid, each in its own.
        std::vector<bool> taken(game.groups.size(), false);
        const Vec3 first = mosaic->SlotPosition(0, 0);
        for (const SavedGame::Group& g : game.groups) {
            const long k = std::lround((g.position.x - first.x) / float(board.sizeCellX));
            const long j = std::lround((g.position.y - first.y) / float(board.sizeCellY));
            if (k < 0 || j < 0 || k >= board.sizeBoardX || j >= board.sizeBoardY ||
                !Near(g.position, mosaic->SlotPosition(int32_t(k), int32_t(j)))) {
                why = "a tile stands outside the slots of the grid";
                return false;
            }
            const size_t slot = size_t(k + j * board.sizeBoardX);
            if (taken[slot]) {
                why = "two tiles stand in one slot";
                return false;
            }
            taken[slot] = true;
        }
    }
    if (dynamic_cast<const Board_PuzzleLogic*>(&board)) {
        // Each piece is placed, on offer, or waiting in the row below the screen.
        for (size_t k = 0; k < game.groups.size(); ++k) {
            const SavedGame::Group& g = game.groups[k];
            if (g.setted || int32_t(k) == game.nextGroup) continue;
            if (std::fabs(g.position.x) > 0.5f || g.position.y > Board_PuzzleLogic::kWaitingY) {
                why = "a piece that is not on offer lies on the board unplaced";
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::vector<DC_CellDraw> BoardSnapshot::Cuts(const BoardBase& board) {
    std::vector<DC_CellDraw> cuts(board.groups.size());
    for (const Ref<CellGroup>& g : board.groups)
        for (const Ref<Cell>& c : g->cells) {
            const CellDraw* draw = c->draw.Get();
            const size_t n = size_t(PieceNumber(*c));
            if (!draw || !draw->dataDraw || draw->dataDraw->joints.size() != 4 || n >= cuts.size())
                return {};
            cuts[n] = *draw->dataDraw;
        }
    return cuts;
}

void BoardSnapshot::SetCuts(BoardBase& board, const std::vector<DC_CellDraw>& cuts) {
    for (const Ref<CellGroup>& g : board.groups)
        for (const Ref<Cell>& c : g->cells) {
            CellDraw* draw = c->draw.Get();
            const size_t n = size_t(PieceNumber(*c));
            if (!draw || n >= cuts.size()) continue;
            draw->dataDraw = std::make_shared<DC_CellDraw>(cuts[n]);
            draw->UpdateJoints();
        }
}

bool BoardSnapshot::Take(const BoardBase& board, SavedGame& out) {
    if (!board.Playing() || board.gameover) return false;
    out.piecesX = board.sizeBoardX;
    out.piecesY = board.sizeBoardY;
    out.groups.clear();
    for (const BoardBase::GroupState& s : board.GroupStates())
        out.groups.push_back(SavedGame::Group{s.setted, s.position, s.pieces});
    out.nextGroup = -1;
    if (const auto* logic = dynamic_cast<const Board_PuzzleLogic*>(&board);
        logic && logic->nextGroup)
        out.nextGroup = logic->nextGroup->index;
    // A tile is never left between slots: the one in the hand or gliding is kept where it goes.
    if (const auto* mosaic = dynamic_cast<const Board_Mosaic*>(&board)) {
        auto rest = [&](const Ref<CellGroup>& g, Vec3 target) {
            if (g && g->index >= 0 && size_t(g->index) < out.groups.size())
                out.groups[size_t(g->index)].position = target;
        };
        if (mosaic->moveMouse) rest(mosaic->curGroup, mosaic->targetPos);
        if (mosaic->moveFree) {
            rest(mosaic->curGroup, mosaic->targetPos);
            rest(mosaic->curGroup2, mosaic->targetPos2);
        }
    }
    if (PlayView* view = PlayView::Main()) {
        out.zoom = view->view.zoom;
        out.centre = view->view.centre;
    }
    return out.groups.size() == size_t(out.PieceCount());
}

bool BoardSnapshot::Put(BoardBase& board, const SavedGame& game, std::string& why) {
    if (board.sizeBoardX != game.piecesX || board.sizeBoardY != game.piecesY) {
        why = "the board was built with other piece counts";
        return false;
    }
    if (!Reachable(board, game, why)) return false;
    std::vector<BoardBase::GroupState> states;
    for (const SavedGame::Group& g : game.groups)
        states.push_back(BoardBase::GroupState{g.pieces, g.position, g.setted});
    if (dynamic_cast<const Board_Puzzle*>(&board)) {
        // A placed jigsaw group lies in its place on today's picture: the places move when the
        // picture's file was replaced by one of another size since the game was kept.
        std::vector<Vec3> right(board.groups.size());
        for (const Ref<CellGroup>& g : board.groups)
            for (const Ref<Cell>& c : g->cells)
                if (size_t(PieceNumber(*c)) < right.size())
                    right[size_t(PieceNumber(*c))] = c->rightPos;
        for (BoardBase::GroupState& st : states)
            if (st.setted && !st.pieces.empty() && size_t(st.pieces.front()) < right.size())
                st.position = Vec3(right[size_t(st.pieces.front())].x,
                                   right[size_t(st.pieces.front())].y, st.position.z);
    }
    if (!board.SetGroupStates(states, why)) return false;
    // A group emptied by a join is never stacked again: it keeps the depth it had when it joined.
    for (size_t k = 0; k < game.groups.size() && k < board.groups.size(); ++k)
        if (game.groups[k].pieces.empty())
            board.groups[k]->object()->localPosition = game.groups[k].position;
    if (auto* logic = dynamic_cast<Board_PuzzleLogic*>(&board);
        logic && game.nextGroup >= 0 && size_t(game.nextGroup) < board.groups.size())
        logic->nextGroup = board.groups[size_t(game.nextGroup)];
    // Saved on another screen, or edited: the view comes back within today's limits.
    if (PlayView* view = PlayView::Main()) view->SetView(CameraView{game.zoom, game.centre});
    return true;
}

} // namespace tess
