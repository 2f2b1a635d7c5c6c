#include <gtest/gtest.h>

#include <vector>

#include "board_drive.h"
#include "board_fixture.h"
#include "boards/Board_Mosaic.h"
#include "events/EventDispatcher.h"
#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Engine.h"
#include "platform/Texture.h"
#include "ui/UIRoot.h"
#include "util/Lib.h"

namespace tess::testing {
namespace {

struct MosaicBoardTest : BoardKindFixture<Board_Mosaic> {
    Object& Node(CellGroup* g) { return *g->object(); }
    Vec3 Pos(CellGroup* g) { return g->object()->localPosition; }
    // The tile whose home is column k, row j (row 0 at the bottom).
    CellGroup* HomeOf(int k, int j) {
        for (const Ref<CellGroup>& g : board->groups) {
            const DC_Cell& d = *g->cells.front()->data;
            if (d.posX == k && board->sizeBoardY - 1 - d.posY == j) return g.Get();
        }
        return nullptr;
    }
    // Stands every tile in its own slot, as a shuffle that changed nothing would.
    void Solved() {
        for (int j = 0; j < board->sizeBoardY; ++j)
            for (int k = 0; k < board->sizeBoardX; ++k)
                Node(HomeOf(k, j)).localPosition = board->SlotPosition(k, j);
    }
    void Swap(CellGroup* a, CellGroup* b) {
        const Vec3 pa = Pos(a);
        Node(a).localPosition = Pos(b);
        Node(b).localPosition = pa;
    }
    void GlideOut() {
        for (int i = 0; i < 120 && board->moveFree; ++i)
            BoardFixture::Step();
        ASSERT_FALSE(board->moveFree);
    }
    // Drags tile g by `units` world units (the canvas factor applied) and lets it go.
    void DragBy(CellGroup* g, Vec3 units) {
        const Vec3 at = ScreenOf(Node(g));
        DragLine(at, at + units * PixelsPerUnit());
    }
};

TEST_F(MosaicBoardTest, SizesDockValuesAndSlotsFollowThePicture) {
    struct Case {
        int pieces;
        int sizeCellX, sizeCellY;
        float dockValue;
        std::vector<float> slotX, slotY;
    };
    const Case cases[] = {
        {3, 333, 250, 125, {-333, 0, 333}, {-250, 0, 250}},
        // Odd cells on an even board: each slot lies 1 unit below the matching right position.
        {4, 250, 187, 93, {-375, -125, 125, 375}, {-281, -94, 93, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        TearDown();
        picture = nullptr;
        SetUp();
        Start(c.pieces, 1000, 750);
        EXPECT_EQ(board->sizeCellX, c.sizeCellX);
        EXPECT_EQ(board->sizeCellY, c.sizeCellY);
        EXPECT_EQ(board->dockValue, c.dockValue);
        for (int k = 0; k < c.pieces; ++k)
            EXPECT_EQ(board->SlotPosition(k, 0).x, c.slotX[size_t(k)]);
        for (int j = 0; j < c.pieces; ++j) {
            EXPECT_EQ(board->SlotPosition(0, j).y, c.slotY[size_t(j)]);
            // Right positions count rows from the top.
            const float right = HomeOf(0, j)->cells.front()->rightPos.y;
            EXPECT_LE(right - board->SlotPosition(0, j).y, 1);
            EXPECT_GE(right - board->SlotPosition(0, j).y, 0);
        }
        ASSERT_EQ(board->groups.size(), size_t(c.pieces * c.pieces));
        for (int key = 0; key < c.pieces * c.pieces; ++key) {
            CellGroup* g = board->groups[size_t(key)].Get();
            EXPECT_EQ(g->index, key);
            EXPECT_EQ(Pos(g), board->SlotPosition(key % c.pieces, key / c.pieces));
        }
        EXPECT_FALSE(board->curGroup);
        EXPECT_FALSE(board->curGroup2);
        EXPECT_FALSE(board->gameover);
    }
}

TEST_F(MosaicBoardTest, ReleaseSwapsOnlyStrictlyWithinDockValueOfAnotherTile) {
    mainCam->orthographicSize = 360; // one pixel per unit: the drags land on exact units
    Start(3, 750, 750);              // 250-unit tiles: dockValue 125
    ASSERT_EQ(board->dockValue, 125);
    struct Case {
        float distance;
        bool swapped;
    };
    for (const Case c : {Case{124, true}, Case{125, false}}) {
        SCOPED_TRACE(c.distance);
        CellGroup* a = board->groups[size_t(0)].Get(); // bottom-left slot
        CellGroup* b = board->groups[size_t(1)].Get(); // its right neighbour
        const Vec3 slotA = Pos(a), slotB = Pos(b);
        DragBy(a, Vec3(250 - c.distance, 0, 0));
        GlideOut();
        if (c.swapped) {
            EXPECT_EQ(Pos(a).x, slotB.x);
            EXPECT_EQ(Pos(b).x, slotA.x);
            EXPECT_EQ(board->curGroup2.Get(), b);
            // Swap back for the next case.
            DragBy(a, slotA - Pos(a));
            GlideOut();
        } else {
            EXPECT_EQ(Pos(a).x, slotA.x);
            EXPECT_EQ(Pos(a).y, slotA.y);
            EXPECT_EQ(Pos(b).x, slotB.x);
        }
        EXPECT_FALSE(board->curGroup);
    }
}

TEST_F(MosaicBoardTest, GlideStartsAtOnceWithoutPartnerAndNextFrameWithOneAndIgnoresPresses) {
    Start(3, 480, 360);
    CellGroup* a = board->groups[size_t(4)].Get(); // the centre slot
    CellGroup* b = board->groups[size_t(5)].Get(); // right of it
    const Vec3 slotA = Pos(a), slotB = Pos(b);
    const Vec3 at = ScreenOf(Node(a));

    // Without a partner: the release frame already covers a sixth of the way back.
    const float k = PixelsPerUnit();
    PressAt(at);
    MoveTo(at + Vec3(0, 40, 0) * k);
    ReleaseAt(at + Vec3(0, 40, 0) * k);
    EXPECT_TRUE(board->moveFree);
    EXPECT_NEAR(Pos(a).y, slotA.y + 40 - 40 / 6.0f, 1e-3);
    // A press during the glide is not taken, not even as the start of a drag.
    const Vec3 other = ScreenOf(Node(board->groups[size_t(0)].Get()));
    PressAt(other);
    EXPECT_FALSE(board->moveMouse);
    EXPECT_EQ(board->curGroup.Get(), a);
    ReleaseAt(other);
    GlideOut();
    EXPECT_EQ(Pos(a).x, slotA.x);
    EXPECT_EQ(Pos(a).y, slotA.y);
    EXPECT_EQ(Pos(a).z, 0); // the z it had before the press

    // With a partner: the release frame only finds it; both glide from the next frame on.
    PressAt(at);
    MoveTo(at + Vec3(slotB.x - slotA.x, 0, 0) * k);
    const float zTop = Pos(a).z;
    const Vec3 letGo = Pos(a);
    ReleaseAt(at + Vec3(slotB.x - slotA.x, 0, 0) * k);
    EXPECT_EQ(board->curGroup2.Get(), b);
    EXPECT_EQ(Pos(a), letGo);
    EXPECT_EQ(Pos(b).x, slotB.x); // its z was renumbered by the raise
    EXPECT_EQ(Pos(b).y, slotB.y);
    BoardFixture::Step();
    EXPECT_LT(Pos(b).x, slotB.x);
    GlideOut();
    EXPECT_EQ(Pos(a).x, slotB.x);
    EXPECT_EQ(Pos(a).z, zTop);
    EXPECT_EQ(Pos(b).x, slotA.x);
    EXPECT_EQ(Pos(b).y, slotA.y);
}

TEST_F(MosaicBoardTest, CompletionTestIsSignedAndRunsAtTheEndOfEveryGlide) {
    struct Case {
        Vec3 offset; // of one tile from its own slot
        bool finished;
    };
    const Case cases[] = {{{0, 0, 0}, true},    {{-30, 0, 0}, true}, {{0, -30, 0}, true},
                          {{2, 2, 0}, true},    {{3, 0, 0}, false},  {{0, 3, 0}, false},
                          {{30, -30, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x);
        SCOPED_TRACE(c.offset.y);
        TearDown();
        picture = nullptr;
        SetUp();
        Start(2, 480, 360);
        Solved(); // the shuffle may leave the solution: the board still waits for a move
        Node(HomeOf(1, 1)).localPosition = board->SlotPosition(1, 1) + c.offset;
        Frames(30);
        EXPECT_FALSE(board->gameover);
        // A move that swaps nothing: press and let go on the spot.
        CellGroup* moved = HomeOf(0, 0);
        const Vec3 at = ScreenOf(Node(moved));
        PressAt(at);
        ReleaseAt(at);
        EXPECT_TRUE(board->moveFree); // z was raised by the press and glides back too
        EXPECT_FALSE(board->gameover);
        GlideOut();
        EXPECT_EQ(board->gameover, c.finished);
        EXPECT_EQ(board->pictOver->activeSelf(), c.finished);
    }
}

TEST_F(MosaicBoardTest, LastSwapShowsThePictureWhenItsGlideEndsAndSendsGameOverOnce) {
    Start(3, 480, 360);
    Solved();
    CellGroup* a = HomeOf(0, 0);
    CellGroup* b = HomeOf(2, 2);
    Swap(a, b);
    const Vec3 d = Pos(b) - Pos(a);
    DragBy(a, Vec3(d.x, d.y, 0)); // corner to corner, within reach at a canvas factor of 1
    EXPECT_TRUE(board->moveFree);
    EXPECT_FALSE(board->pictOver->activeSelf());
    GlideOut();
    EXPECT_TRUE(board->gameover);
    EXPECT_TRUE(board->pictOver->activeSelf());
    Frames(29);
    EXPECT_EQ(gameOvers, 0);
    Frames(2);
    EXPECT_EQ(gameOvers, 1);
    // The finished board takes no more moves.
    const Vec3 at = ScreenOf(Node(a));
    DragLine(at, at + Vec3(100, 0, 0));
    Frames(60);
    EXPECT_EQ(Pos(a), board->SlotPosition(0, 0) + Vec3(0, 0, Pos(a).z));
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(MosaicBoardTest, SolverRestoresBoardsThroughThePointer) {
    struct Case {
        int pieces;
        bool startSolved;
    };
    for (const Case c : {Case{12, false}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.pieces);
        TearDown();
        picture = nullptr;
        SetUp();
        UIRoot::size = 1280.0f / 700.0f; // a 1280 x 720 screen at 160 dpi
        Start(c.pieces, 480, 360);
        if (c.startSolved) Solved();
        ASSERT_TRUE(Solve(*board, 200000));
        for (int j = 0; j < c.pieces; ++j)
            for (int k = 0; k < c.pieces; ++k) {
                EXPECT_EQ(Pos(HomeOf(k, j)).x, board->SlotPosition(k, j).x);
                EXPECT_EQ(Pos(HomeOf(k, j)).y, board->SlotPosition(k, j).y);
            }
    }
}

// A press that takes no tile leaves the board as it was: no drag is under way, so the next press
// on a tile, or the solver, carries on as before.
TEST_F(MosaicBoardTest, PressOnEmptySpaceChangesNothing) {
    Start(3, 480, 360);
    const Vec3 empty(20, 20, 0); // the screen's corner, far from every tile
    for (const bool release : {true, false}) {
        SCOPED_TRACE(release ? "tap" : "press without release");
        PressAt(empty);
        if (release) ReleaseAt(empty);
        EXPECT_FALSE(board->moveMouse);
        EXPECT_FALSE(board->moveFree);
        EXPECT_FALSE(board->curGroup);
        if (!release) ReleaseAt(empty);
    }
    EXPECT_TRUE(Solve(*board, 20000));
}

} // namespace
} // namespace tess::testing
