// What the three boards share: they take only their own pieces, and a saved game can read and
// put back every group through their common base.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board_drive.h"
#include "board_fixture.h"
#include "boards/Board.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "util/Lib.h"

namespace tess::testing {
namespace {

template <class B> struct EveryBoard : BoardKindFixture<B> {
    // A piece of the board that a press can take, and where it shows on screen.
    CellGroup* Pickable() {
        if constexpr (std::is_same_v<B, Board_PuzzleLogic>) {
            Frames(90); // the piece on offer glides in from the waiting row
            return this->board->nextGroup.Get();
        } else {
            return this->board->groups.back().Get();
        }
    }
};

using BoardKinds = ::testing::Types<Board_Puzzle, Board_PuzzleLogic, Board_Mosaic>;
TYPED_TEST_SUITE(EveryBoard, BoardKinds);

// Another board beside this one (built or not) and a group that belongs to no board lie over
// this board's piece: a press and a drag there take this board's piece or nothing, never theirs,
// and nothing fails.
TYPED_TEST(EveryBoard, TakesOnlyItsOwnPieces) {
    this->Start(3, 480, 360);
    CellGroup* own = this->Pickable();
    ASSERT_NE(own, nullptr);
    Object& ownNode = *own->object();
    const Vec3 at = ScreenOf(ownNode);

    for (const char* other :
         {"Store/Board_Puzzle", "Store/Board_PuzzleLogic", "Store/Board_Mosaic", "Store/Group"}) {
        SCOPED_TRACE(other);
        Object* foreign = Engine::Clone(Engine::LoadTemplate(other));
        foreign->SetActive(true);
        // A lone group straight over the piece, in front of it, its play mesh as large as a piece.
        if (auto* g = foreign->GetComponent<CellGroup>()) {
            foreign->SetWorldPosition(
                Vec3(ownNode.WorldPosition().x, ownNode.WorldPosition().y, -5000));
            g->cells.front()->mesh->object()->localScale = Vec3(320, 240, 1);
        }
        const Vec3 foreignAt = foreign->localPosition;
        const Vec3 before = ownNode.localPosition;
        DragLine(at, at + Vec3(30, 20, 0), 3);
        EXPECT_EQ(foreign->localPosition, foreignAt);
        for (auto* g : foreign->GetComponentsInChildren<CellGroup>())
            EXPECT_EQ(g->index, 0) << "the other board's groups stay as they were";
        // Put the piece back for the next round (the mosaic and logic pieces glide back).
        Frames(60);
        ownNode.localPosition = Vec3(before.x, before.y, ownNode.localPosition.z);
        Engine::DestroyImmediate(foreign);
    }
}

// A piece let go over a control, or while the board was paused, is let go: it never stays in
// hand with the button up, and the board can still be finished.
TYPED_TEST(EveryBoard, APieceInHandIsLetGoOverAControlAndAfterAPause) {
    this->Start(3, 480, 360);
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Object* button = Object::Create("Button", canvas);
    auto* rect = button->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = Vec2(0, 0);
    rect->pivot = Vec2(0, 0);
    rect->sizeDelta = Vec2(100, 100);
    button->AddComponent<ImageWidget>();
    const Vec3 overControl(50, 50, 0);

    struct Case {
        const char* what;
        bool pauseBeforeRelease;
    };
    for (const Case c :
         {Case{"released while paused", true}, Case{"released over a control", false}}) {
        SCOPED_TRACE(c.what);
        CellGroup* own = this->Pickable();
        ASSERT_NE(own, nullptr);
        const Vec3 at = ScreenOf(*own->object());
        PressAt(at);
        MoveTo(at + Vec3(10, 10, 0));
        ASSERT_EQ(this->board->curGroup.Get(), own);
        if (c.pauseBeforeRelease) {
            Board::paused = true;
            const Vec3 before = own->object()->localPosition;
            MoveTo(at + Vec3(60, 40, 0));
            ReleaseAt(at + Vec3(60, 40, 0));
            Frames(10);
            EXPECT_EQ(own->object()->localPosition, before) << "a paused board moves nothing";
            Board::paused = false;
            Frames(1);
        } else {
            MoveTo(overControl);
            ReleaseAt(overControl);
            ASSERT_TRUE(this->board->guiOver);
        }
        if constexpr (std::is_same_v<TypeParam, Board_Mosaic>) {
            EXPECT_FALSE(this->board->moveMouse);
        } else {
            EXPECT_FALSE(this->board->curGroup);
        }
        Input::SetPointer(640, 360);
        Frames(90);
    }
    Engine::DestroyImmediate(canvas);
    EXPECT_TRUE(Solve(*this->board, 20000));
}

// Playing a board to its end sends one move per drop that changed it, a snap per piece put in
// its place (jigsaw and logic), and each notice names one of the board's groups.
TYPED_TEST(EveryBoard, PlayNoticesNameTheGroupConcerned) {
    this->Start(3, 480, 360);
    Object* listener = Object::Create("NoticeListener");
    auto* owner = listener->AddComponent<Lib>();
    std::map<EventName, int> counts;
    for (const EventName e :
         {EventName::BoardPieceSnapped, EventName::BoardGroupsJoined, EventName::BoardMove})
        EventDispatcher::Add(e, owner, [this, e, &counts](const Args& args) {
            ++counts[e];
            auto* g = ArgComponent<CellGroup>(args, 0);
            EXPECT_EQ(g->object()->parent(), this->board->rootCells.Get());
        });
    ASSERT_TRUE(Solve(*this->board, 20000));
    if constexpr (std::is_same_v<TypeParam, Board_Mosaic>) {
        EXPECT_EQ(counts[EventName::BoardPieceSnapped], 0);
        EXPECT_GE(counts[EventName::BoardMove], 1);
    } else {
        // The solver drops each piece on its place: nine snaps, nine moves, no join.
        EXPECT_EQ(counts[EventName::BoardPieceSnapped], 9);
        EXPECT_EQ(counts[EventName::BoardMove], 9);
    }
    EXPECT_EQ(counts[EventName::BoardGroupsJoined], 0);
}

// One rule for moves on every board: a move is a drop that changes where a piece lies on the
// picture (a snap, a join, a placement, a swap); a drop that leaves it no nearer is none.
TYPED_TEST(EveryBoard, AMoveIsADropThatChangesWhereAPieceLiesOnThePicture) {
    const struct {
        const char* drop;
        int moves;
    } cases[] = {
        {"let go where it was taken", 0},
        {"let go a little way off, on no place", 0}, // a loose jigsaw piece stays where it lands
        {"the solver's stroke: a snap, a placement or a swap", 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].drop);
        if (i > 0) {
            this->TearDown();
            this->SetUp();
        }
        this->Start(3, 480, 360);
        Object* listener = Object::Create("MoveCounter");
        int moves = 0, shifts = 0;
        EventDispatcher::Add(EventName::BoardMove, listener->AddComponent<Lib>(),
                             [&](const Args&) { ++moves; });
        EventDispatcher::Add(EventName::BoardShifted, listener->GetComponent<Lib>(),
                             [&](const Args&) { ++shifts; });
        CellGroup* own = this->Pickable();
        ASSERT_TRUE(own);
        const Vec3 at = ScreenOf(*own->object());
        if (i == 0) {
            DragLine(at, at, 2);
        } else if (i == 1) {
            DragLine(at, at + Vec3(0, 30, 0), 4);
        } else {
            const std::optional<SolveMove> m = this->board->NextSolveMove();
            ASSERT_TRUE(m);
            DragLine(m->from, m->to);
        }
        Frames(60); // glides end
        EXPECT_EQ(moves, cases[i].moves);
        if (i == 1 && std::is_same_v<TypeParam, Board_Puzzle>) {
            EXPECT_EQ(shifts, 1) << "kept, though not counted";
        }
    }
}

// While paused a board takes no press and moves nothing, gliding pieces included; afterwards it
// goes on where it stopped.
TYPED_TEST(EveryBoard, APausedBoardStandsStill) {
    this->Start(3, 480, 360);
    CellGroup* own = this->Pickable();
    const Vec3 at = ScreenOf(*own->object());
    // Let go away from any place: the logic and mosaic pieces glide back.
    DragLine(at, at + Vec3(0, 30, 0), 2);
    Board::paused = true;
    const Vec3 held = own->object()->localPosition;
    Frames(20);
    EXPECT_EQ(own->object()->localPosition, held);
    PressAt(ScreenOf(*own->object()));
    if constexpr (std::is_same_v<TypeParam, Board_Mosaic>) {
        EXPECT_FALSE(this->board->moveMouse); // the press is not taken
    } else {
        EXPECT_FALSE(this->board->curGroup);
    }
    ReleaseAt(ScreenOf(*own->object()));
    EXPECT_EQ(own->object()->localPosition, held);
    Board::paused = false;
    Frames(60);
    EXPECT_TRUE(Solve(*this->board, 20000));
}

// Reads every group, scrambles the board, and puts them back: the board is as it was.
TYPED_TEST(EveryBoard, GroupStatesRoundTripThroughTheBase) {
    this->Start(3, 480, 360);
    BoardBase& base = *this->board;
    const std::vector<BoardBase::GroupState> saved = base.GroupStates();
    ASSERT_EQ(saved.size(), 9u);
    // Move every group somewhere else and rotate the keys.
    for (const Ref<CellGroup>& g : base.groups)
        g->object()->localPosition = Vec3(900, 900, 0);
    std::string why;
    ASSERT_TRUE(base.SetGroupStates(saved, why)) << why;
    const std::vector<BoardBase::GroupState> again = base.GroupStates();
    ASSERT_EQ(again.size(), saved.size());
    for (size_t k = 0; k < saved.size(); ++k) {
        EXPECT_EQ(again[k].pieces, saved[k].pieces) << "key " << k;
        EXPECT_EQ(again[k].setted, saved[k].setted) << "key " << k;
        EXPECT_FLOAT_EQ(again[k].position.x, saved[k].position.x) << "key " << k;
        EXPECT_FLOAT_EQ(again[k].position.y, saved[k].position.y) << "key " << k;
        EXPECT_EQ(base.groups[k]->index, int32_t(k));
    }
    // A loose jigsaw group saved out of today's view comes back into it.
    if constexpr (std::is_same_v<TypeParam, Board_Puzzle>) {
        auto far = saved;
        for (auto& s : far)
            if (!s.setted) s.position = Vec3(5000, -3000, 0);
        ASSERT_TRUE(base.SetGroupStates(far, why)) << why;
        Frames(1);
        const Rect view = this->board->rectScreen;
        for (const Ref<CellGroup>& g : base.groups)
            EXPECT_TRUE(
                view.Contains(Vec2(g->object()->localPosition.x, g->object()->localPosition.y)));
    }
    // The board can still be played to its end.
    EXPECT_TRUE(Solve(*this->board, 20000));
}

TYPED_TEST(EveryBoard, GroupStatesThatDoNotFitAreRefusedAndChangeNothing) {
    this->Start(3, 480, 360);
    BoardBase& base = *this->board;
    const std::vector<BoardBase::GroupState> good = base.GroupStates();
    struct Case {
        const char* what;
        std::vector<BoardBase::GroupState> states;
    };
    std::vector<Case> cases;
    cases.push_back({"too few groups", {good.begin(), good.end() - 1}});
    auto twice = good;
    twice[0].pieces = twice[1].pieces;
    cases.push_back({"a piece twice", twice});
    auto outOfRange = good;
    outOfRange[0].pieces = {99};
    cases.push_back({"a piece out of range", outOfRange});
    auto misplaced = good;
    misplaced[0].setted = true;
    misplaced[0].position = Vec3(1234, 0, 0);
    cases.push_back({"a placed group away from its place", misplaced});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(base.SetGroupStates(c.states, why));
        EXPECT_FALSE(why.empty());
        const auto now = base.GroupStates();
        for (size_t k = 0; k < good.size(); ++k) {
            EXPECT_EQ(now[k].pieces, good[k].pieces);
            EXPECT_EQ(now[k].position.x, good[k].position.x);
        }
    }
}

} // namespace
} // namespace tess::testing
