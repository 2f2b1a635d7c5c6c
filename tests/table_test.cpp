// The table on the real boards: the upright table of a portrait screen, the spread and the edge
// sorting of the jigsaw, the outline and shadow behind loose pieces, and the progress count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boards/BoardBase.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "boards/PlayView.h"
#include "flow/PlayStats.h"
#include "game_host.h"
#include "pieces/PieceLook.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "ui/UIRoot.h"
#include "ui/screens/Win_Board.h"

namespace tess::testing {
namespace {

struct Kind {
    const char* button;
    const char* picture;
};
const Kind kJigsaw{"Btn_Jigsaw", "Thumb_jigsaw_lake"};
const Kind kLogic{"Btn_Logic", "Thumb_logic_tiles"};
const Kind kMosaic{"Btn_Mosaic", "Thumb_mosaic_meadow"};

struct TableTest : ::testing::Test {
    GameHost host;
    void TearDown() override { Engine::Reset(); }

    void Run(const std::string& text) {
        std::string why;
        ASSERT_TRUE(host.Run(text, why)) << why << "\n" << text;
    }
    void StartBoard(const Kind& kind, int pieces, int w, int h, int dpi = 160) {
        GameHost::StartGame(11);
        if (HasFatalFailure()) return;
        std::string text = "screen " + std::to_string(w) + " " + std::to_string(h) + " " +
                           std::to_string(dpi) + "\nframes 2\nclick Btn_Play\nframes 3\nclick " +
                           kind.button + "\nframes 3\n" + ChooseCount(pieces);
        text += std::string("click ") + kind.picture + "\nwait 1.2\n";
        Run(text);
    }
    static BoardBase* Board() {
        for (Scene* sc : Engine::Scenes())
            for (size_t i = 0; i < sc->RootCount(); ++i)
                for (BoardBase* b : sc->Root(i)->GetComponentsInChildren<BoardBase>())
                    if (b->Playing()) return b;
        return nullptr;
    }
    static Board_Puzzle* Jigsaw() { return dynamic_cast<Board_Puzzle*>(Board()); }
    static Win_Board* Overlay() {
        Object* o = UIRoot::instance() ? UIRoot::instance()->object()->Find("Win_Board") : nullptr;
        return o ? o->GetComponent<Win_Board>() : nullptr;
    }
    static std::vector<CellGroup*> Loose(BoardBase& b) {
        std::vector<CellGroup*> out;
        if (auto* logic = dynamic_cast<Board_PuzzleLogic*>(&b)) {
            if (logic->nextGroup) out.push_back(logic->nextGroup.Get());
            return out;
        }
        for (const Ref<CellGroup>& g : b.groups)
            if (!g->setted && !g->cells.empty()) out.push_back(g.Get());
        return out;
    }
    static float PixelsPerUnit() {
        return float(Screen::height) / (2 * Camera::main()->orthographicSize);
    }
    // Every loose piece's square lies wholly on screen, above the banner, below the controls.
    static void ExpectAllInView(BoardBase& b, const std::string& where) {
        const Rect free = BoardBase::FreeScreen();
        const float k = PixelsPerUnit();
        const float hw = float(b.sizeCellX) * 0.5f * k, hh = float(b.sizeCellY) * 0.5f * k;
        for (CellGroup* g : Loose(b))
            for (const Ref<Cell>& c : g->cells) {
                const Vec3 p = Camera::main()->WorldToScreen(c->object()->WorldPosition());
                EXPECT_TRUE(p.x - hw >= free.xMin() - 0.5f && p.x + hw <= free.xMax() + 0.5f &&
                            p.y - hh >= free.yMin() - 0.5f && p.y + hh <= free.yMax() + 0.5f)
                    << where << ": a piece at " << p.x << ", " << p.y;
            }
    }
    // The next solver stroke, performed through the pointer.
    void SolverMove(BoardBase& b) {
        for (int tries = 0; tries < 120; ++tries) {
            if (auto m = b.NextSolveMove()) {
                const float h = float(Screen::height);
                Run("drag " + std::to_string(m->from.x) + " " + std::to_string(h - m->from.y) +
                    " " + std::to_string(m->to.x) + " " + std::to_string(h - m->to.y) +
                    " 6\nframes 2");
                return;
            }
            Run("frames 1");
        }
        FAIL() << "the solver found no move";
    }
    // No two loose groups' drawn extents overlap, nor one the picture's place.
    static void ExpectApart(Board_Puzzle& b, const std::string& where) {
        std::vector<Rect> boxes;
        for (const Ref<CellGroup>& g : b.groups)
            if (!g->setted && !g->cells.empty()) boxes.push_back(b.Bounds(*g));
        const Vec3 ps = b.pictBack->localScale;
        const Rect place{-ps.x / 2, -ps.y / 2, ps.x, ps.y};
        auto overlap = [](const Rect& a, const Rect& c) {
            return a.xMin() < c.xMax() - 0.01f && c.xMin() < a.xMax() - 0.01f &&
                   a.yMin() < c.yMax() - 0.01f && c.yMin() < a.yMax() - 0.01f;
        };
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FALSE(overlap(boxes[i], place)) << where << ": group " << i << " on the picture";
            for (size_t j = 0; j < i; ++j)
                ASSERT_FALSE(overlap(boxes[i], boxes[j])) << where << ": groups " << j << ", " << i;
        }
    }
};

TEST_F(TableTest, APortraitScreenShowsThePictureAcrossAndEveryPieceAboveTheBanner) {
    struct Shape {
        int w, h, dpi;
    };
    // A tall phone at 1080 x 1920, and 390 x 844 CSS pixels at a pixel ratio of 3.
    for (const Shape s : {Shape{1080, 1920, 160}, Shape{1170, 2532, 480}})
        for (const Kind* kind : {&kJigsaw, &kLogic, &kMosaic})
            for (const int pieces : {3, 18}) {
                const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + " " +
                                          kind->button + " " + std::to_string(pieces);
                SCOPED_TRACE(where);
                StartBoard(*kind, pieces, s.w, s.h, s.dpi);
                BoardBase* b = Board();
                ASSERT_NE(b, nullptr);
                ASSERT_TRUE(b->Portrait());
                EXPECT_GE(b->pictBack->localScale.x * PixelsPerUnit(), 0.85f * float(s.w));
                ExpectAllInView(*b, where);
                // A turn to landscape and back: the loose pieces move between the bands beside
                // the picture and those above and below it, always in view, and no move counts.
                Run("screen " + std::to_string(s.h) + " " + std::to_string(s.w) + "\nframes 3");
                EXPECT_FALSE(b->Portrait());
                ExpectAllInView(*b, where + " turned");
                if (dynamic_cast<Board_Puzzle*>(b)) {
                    for (CellGroup* g : Loose(*b)) {
                        const float x = std::fabs(g->object()->localPosition.x);
                        EXPECT_TRUE(x >= 250 - 0.01f && x <= 449 + 0.01f) << x;
                    }
                }
                Run("screen " + std::to_string(s.w) + " " + std::to_string(s.h) + "\nframes 3");
                EXPECT_TRUE(b->Portrait());
                ExpectAllInView(*b, where + " back");
                if (dynamic_cast<Board_Puzzle*>(b)) {
                    for (CellGroup* g : Loose(*b))
                        EXPECT_GE(std::fabs(g->object()->localPosition.y),
                                  b->pictBack->localScale.y / 2 + 20 - 0.01f);
                }
                EXPECT_EQ(PlayStats::moves, 0);
            }
    // The portrait board still plays to its end.
    StartBoard(kLogic, 4, 1080, 1920);
    Run("solve 600");
    EXPECT_TRUE(Board() && Board()->gameover);
}

TEST_F(TableTest, SpreadLeavesNoTwoLooseGroupsOverlappingAndCountsNoMove) {
    struct Case {
        int pieces, w, h;
    };
    for (const Case c : {Case{6, 1280, 720}, Case{18, 1280, 720}, Case{18, 1080, 1920}}) {
        const std::string where =
            std::to_string(c.pieces) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(where);
        StartBoard(kJigsaw, c.pieces, c.w, c.h);
        Board_Puzzle* b = Jigsaw();
        ASSERT_NE(b, nullptr);
        if (c.pieces == 6) { // a few joins and snaps first: groups of several pieces
            for (int i = 0; i < 5; ++i)
                SolverMove(*b);
        }
        const int moves = PlayStats::moves;
        Run("click Btn_Spread\nframes 2");
        ExpectApart(*b, where);
        ExpectAllInView(*b, where);
        EXPECT_EQ(PlayStats::moves, moves);
        // A turn while spread lays them out again for the new shape.
        Run("screen " + std::to_string(c.h) + " " + std::to_string(c.w) + "\nframes 3");
        ExpectApart(*b, where + " turned");
        ExpectAllInView(*b, where + " turned");
        EXPECT_EQ(PlayStats::moves, moves);
        if (c.pieces == 6) {
            Run("solve 900");
            EXPECT_TRUE(b->gameover);
        }
    }
}

TEST_F(TableTest, SpreadWithOneLooseGroupOrNoneChangesNothingThatCounts) {
    StartBoard(kJigsaw, 2, 1280, 720);
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    while (Loose(*b).size() > 1 && !HasFatalFailure())
        SolverMove(*b);
    ASSERT_EQ(Loose(*b).size(), 1u);
    const int moves = PlayStats::moves;
    Run("click Btn_Spread\nframes 2\nclick Btn_Edges\nframes 2");
    ExpectApart(*b, "one group");
    ExpectAllInView(*b, "one group");
    EXPECT_EQ(PlayStats::moves, moves);
    Run("solve 60");
    ASSERT_TRUE(b->gameover);
    // Finished: the controls are gone, and the tools called anyway leave the board as it is.
    const auto before = b->GroupStates();
    Overlay()->Spread();
    Overlay()->Edges();
    Run("frames 2");
    const auto after = b->GroupStates();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].position == after[i].position) << i;
    EXPECT_FALSE(b->edgesOnly);
}

TEST_F(TableTest, EdgesHidesEveryPieceWithoutAStraightSideUntilTheEdgesArePlaced) {
    StartBoard(kJigsaw, 6, 1280, 720);
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    auto opacity = [](const CellGroup& g) { return g.cells.front()->mesh->material->color.a; };
    Run("click Btn_Edges\nframes 1");
    ASSERT_TRUE(b->edgesOnly);
    EXPECT_EQ(Overlay()->labelEdges->text, "All");
    int hidden = 0;
    for (CellGroup* g : Loose(*b)) {
        if (b->HasEdge(*g)) {
            EXPECT_EQ(opacity(*g), 1.0f);
            continue;
        }
        ++hidden;
        EXPECT_LT(opacity(*g), 0.5f);
        // A press right on it does not take it.
        const Vec3 p = Camera::main()->WorldToScreen(g->cells.front()->object()->WorldPosition());
        Run("press " + std::to_string(p.x) + " " + std::to_string(720 - p.y));
        EXPECT_NE(b->curGroup.Get(), g);
        // It went to the table: a second press soon after would be a double tap.
        Run("release " + std::to_string(p.x) + " " + std::to_string(720 - p.y) + "\nwait 0.5");
    }
    EXPECT_EQ(hidden, 16); // the 4 x 4 inner pieces of 6 x 6
    Run("click Btn_Edges\nframes 1");
    EXPECT_FALSE(b->edgesOnly);
    for (CellGroup* g : Loose(*b))
        EXPECT_EQ(opacity(*g), 1.0f);

    // On again, and played: it ends by itself once no edge piece is left loose.
    Run("click Btn_Edges\nframes 1");
    int strokes = 0;
    while (b->edgesOnly && strokes++ < 200 && !HasFatalFailure()) {
        bool anyEdge = false;
        for (CellGroup* g : Loose(*b))
            anyEdge = anyEdge || b->HasEdge(*g);
        ASSERT_TRUE(anyEdge);
        SolverMove(*b);
    }
    ASSERT_FALSE(b->edgesOnly);
    ASSERT_FALSE(Loose(*b).empty());
    for (CellGroup* g : Loose(*b)) {
        EXPECT_FALSE(b->HasEdge(*g));
        EXPECT_EQ(opacity(*g), 1.0f);
    }
    // With no edge piece loose the control stays off.
    Run("click Btn_Edges\nframes 1");
    EXPECT_FALSE(b->edgesOnly);
    EXPECT_EQ(Overlay()->labelEdges->text, "Edges");
}

// A two-piece capture drawn by hand: a plain square piece, and one with a tab on its right. The
// capture at 1, 2 and 4 texels per unit, the sheets at one: the sheets read the finer capture's
// tiles where they are and come out as from the plain one, and the opaque parts are measured in
// units.
TEST(PieceLookTest, TheLineHugsTheCutAndTheShadowFallsToTheLowerRight) {
    const int cx = 16, cy = 12;
    for (const int scale : {1, 2, 4}) {
        SCOPED_TRACE(scale);
        Texture capture(4 * cx * scale, 2 * cy * scale);
        for (int y = 0; y < 2 * cy * scale; ++y)
            for (int x = 0; x < 4 * cx * scale; ++x) {
                const int ux = x / scale, uy = y / scale;
                const int lx = ux % (2 * cx);
                bool in = lx >= cx / 2 && lx < cx / 2 + cx && uy >= cy / 2 && uy < cy / 2 + cy;
                if (ux >= 2 * cx) // the tab: a disc beyond the right edge
                    in = in || std::hypot(float(lx) - 1.5f * cx - 2, float(uy) - cy) < 3.5f;
                capture.SetPixel(x, y, in ? 0xff80a0c0u : 0x00000000u);
            }
        PieceLook::Sheets s;
        PieceLook::Build({PieceLook::Page{&capture, 0, 0, 2, 1}}, 2, 1, cx, cy, scale, 1, s);
        ASSERT_EQ(s.resting.size(), 1u);
        ASSERT_EQ(s.lifted.size(), 1u);
        ASSERT_TRUE(s.resting[0] && s.lifted[0]);
        const Texture& resting = *s.resting[0];
        const Texture& lifted = *s.lifted[0];
        EXPECT_EQ(resting.width(), 4 * cx);
        ASSERT_EQ(s.drawn.size(), 2u);
        EXPECT_TRUE(s.drawn[0] == (Rect{-cx / 2.0f, -cy / 2.0f, float(cx), float(cy)}));
        EXPECT_GT(s.drawn[1].xMax(), s.drawn[0].xMax() + 3); // the tab counts
        auto alpha = [](const Texture& t, int x, int y) { return int(t.GetPixel(x, y) >> 24); };
        // The line: the texel just outside each side of the square, dark and nearly opaque.
        for (const auto& [x, y] : {std::pair{cx / 2 - 1, cy}, std::pair{cx / 2 + cx, cy},
                                   std::pair{cx, cy / 2 - 1}, std::pair{cx, cy / 2 + cy}}) {
            EXPECT_GT(alpha(resting, x, y), 180) << x << "," << y;
            EXPECT_LT(resting.GetPixel(x, y) & 0xffu, 0x40u);
        }
        // The line also follows the tab, beyond the square.
        EXPECT_GT(alpha(resting, 2 * cx + int(1.5f * cx) + 2 + 4, cy), 180);
        // Two texels off the square: more shadow below (lower rows) and right than above and
        // left.
        EXPECT_GT(alpha(resting, cx, cy / 2 - 2), alpha(resting, cx, cy / 2 + cy + 1));
        EXPECT_GT(alpha(resting, cx / 2 + cx + 1, cy), alpha(resting, cx / 2 - 2, cy));
        // Far from any piece: nothing.
        EXPECT_EQ(alpha(resting, 0, 2 * cy - 1), 0);
        // Lifted, the shadow reaches farther.
        EXPECT_GT(alpha(lifted, cx + 3, cy / 2 - 4), alpha(resting, cx + 3, cy / 2 - 4));
    }
}

TEST_F(TableTest, LoosePiecesShowOutlineAndShadowLiftedWhenHeldAndPlacedOnesNone) {
    StartBoard(kJigsaw, 3, 1280, 720);
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    // The shadow quads' sheets by group.
    auto sheets = [](const CellGroup& g) {
        std::vector<const Texture*> out;
        for (const Ref<Cell>& c : g.cells) {
            const Object* mesh = c->mesh->object();
            for (size_t i = 0; i < mesh->ChildCount(); ++i)
                if (const auto* s = mesh->Child(i)->GetComponent<PieceShadow>())
                    out.push_back(mesh->Child(i)->activeInHierarchy()
                                      ? s->quad->material->Slot("_MainTex")->texture
                                      : nullptr);
        }
        return out;
    };
    const Texture* resting = nullptr;
    for (CellGroup* g : Loose(*b)) {
        const auto s = sheets(*g);
        ASSERT_EQ(s.size(), g->cells.size());
        ASSERT_NE(s.front(), nullptr);
        if (!resting) resting = s.front();
        EXPECT_EQ(s.front(), resting);
    }
    // Held: a different (lifted) sheet; let go: back to resting.
    CellGroup* g = Loose(*b).front();
    const Vec3 p = Camera::main()->WorldToScreen(g->cells.front()->object()->WorldPosition());
    const std::string at = std::to_string(p.x) + " " + std::to_string(720 - p.y);
    Run("press " + at + "\nframes 1");
    ASSERT_EQ(b->curGroup.Get(), g);
    EXPECT_NE(sheets(*g).front(), resting);
    EXPECT_NE(sheets(*g).front(), nullptr);
    Run("release " + at + "\nframes 1");
    EXPECT_EQ(sheets(*g).front(), resting);
    // Placed pieces lose both.
    Run("solve 120");
    ASSERT_TRUE(b->gameover);
    for (const Ref<CellGroup>& placed : b->groups)
        for (const Texture* t : sheets(*placed))
            EXPECT_EQ(t, nullptr);
}

TEST_F(TableTest, TheOverlayCountsThePiecesInPlaceOutOfAll) {
    for (const Kind* kind : {&kJigsaw, &kLogic, &kMosaic}) {
        SCOPED_TRACE(kind->button);
        StartBoard(*kind, 3, 1280, 720);
        BoardBase* b = Board();
        ASSERT_NE(b, nullptr);
        Run("frames 1");
        const int placed = b->PiecesPlaced();
        if (kind != &kMosaic) {
            EXPECT_EQ(placed, 0);
        }
        EXPECT_EQ(Overlay()->labelProgress->text, std::to_string(placed) + " / 9");
        if (kind == &kJigsaw) {
            SolverMove(*b); // the solver's stroke puts one piece in its place
            EXPECT_EQ(Overlay()->labelProgress->text, "1 / 9");
        }
        Run("solve 300\nframes 1");
        ASSERT_TRUE(b->gameover);
        EXPECT_EQ(Overlay()->labelProgress->text, "9 / 9");
    }
}

} // namespace
} // namespace tess::testing
