// A saved game put back on a board of its kind: states that play on that board could not have
// reached (and might never let the game end) are refused, and the board stays as it was dealt.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board_drive.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_PuzzleLogic.h"
#include "save/BoardSnapshot.h"
#include "save/SavedGame.h"

namespace tess::testing {
namespace {

// One way to alter a snapshot. `what` names the case in failure output, and `accepted` tells
// whether `Put` must take the altered copy.
struct Case {
    const char* what;
    std::function<void(SavedGame&)> change;
    bool accepted;
};

// The base depends on `B`, so its members are reached through `this->`.
template <class B> struct SnapshotTest : BoardKindFixture<B> {
    // Takes the dealt board, changes the copy and puts it back.
    void Check(const std::vector<Case>& cases) {
        // The cases share one board and run in order, so a case starts from whatever the last
        // accepted one left there.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SavedGame saved;
            ASSERT_TRUE(BoardSnapshot::Take(*this->board, saved));
            // Noted before `Put`, so that a refusal can be shown to have moved no piece along x.
            std::vector<Vec3> dealt;
            for (const auto& g : this->board->groups)
                dealt.push_back(g->object()->localPosition);
            c.change(saved);
            std::string why;
            EXPECT_EQ(BoardSnapshot::Put(*this->board, saved, why), c.accepted) << why;
            // An accepted copy may move the pieces, so only refusals are compared with the noted
            // places and need a reason in `why`.
            if (c.accepted) continue;
            EXPECT_FALSE(why.empty());
            for (size_t k = 0; k < dealt.size(); ++k)
                EXPECT_EQ(this->board->groups[k]->object()->localPosition.x, dealt[k].x);
        }
    }
};

using MosaicSnapshotTest = SnapshotTest<Board_Mosaic>;
using LogicSnapshotTest = SnapshotTest<Board_PuzzleLogic>;

// Slots lie a tile apart, 160 across: x = -80 falls halfway between two columns, and x = -320 lies
// beyond the three columns. A swap keeps one tile to a slot, while copying a neighbour's position
// puts two in one.
TEST_F(MosaicSnapshotTest, EveryTileStandsInASlotOfItsOwn) {
    Start(3, 480, 360); // 160 x 120 tiles
    const auto at = [](size_t k, Vec3 p) {
        return [k, p](SavedGame& s) { s.groups[k].position = p; };
    };
    Check({
        {"as dealt", [](SavedGame&) {}, true},
        {"two tiles swapped",
         [](SavedGame& s) { std::swap(s.groups[0].position, s.groups[4].position); }, true},
        {"moved onto another tile's slot",
         [](SavedGame& s) { s.groups[0].position = s.groups[1].position; }, false},
        {"between two slots", at(0, Vec3(-80, 0, 0)), false},
        {"off the grid", at(0, Vec3(-320, 0, 0)), false},
        {"far away", at(0, Vec3(90000, 90000, 0)), false},
    });
}

// `nextGroup` is the index of the piece on offer, which may lie anywhere. The choice between 0 and
// 1 picks some other piece, so the case holds whichever piece was dealt first. A waiting piece may
// differ in y, even down to -5000, but not leave its row in x.
TEST_F(LogicSnapshotTest, EachPieceIsPlacedOnOfferOrWaiting) {
    Start(3, 480, 360);
    Check({
        {"as dealt", [](SavedGame&) {}, true},
        {"the piece on offer anywhere",
         [](SavedGame& s) { s.groups[size_t(s.nextGroup)].position = Vec3(100, 50, 0); }, true},
        {"a waiting piece further down",
         [](SavedGame& s) { s.groups[size_t(s.nextGroup == 0 ? 1 : 0)].position.y = -5000; }, true},
        {"a waiting piece on the board",
         [](SavedGame& s) {
             s.groups[size_t(s.nextGroup == 0 ? 1 : 0)].position = Vec3(10, 10, 0);
         },
         false},
        {"a waiting piece beside the row",
         [](SavedGame& s) { s.groups[size_t(s.nextGroup == 0 ? 1 : 0)].position.x = 40; }, false},
    });
}

} // namespace
} // namespace tess::testing
