// The board in the real game at every screen shape: the camera shows the whole play area between
// the controls and the banner, every loose piece lies there, drags follow the pointer exactly at
// every density, and resizes (to tiny, huge, or in the middle of a drag) keep every piece in reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/BoardBase.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "boards/PlayView.h"
#include "game_host.h"
#include "platform/AdSdk.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"
#include "ui/screens/Win_GameOver.h"

namespace tess::testing {
namespace {

struct Kind {
    const char* button;
    const char* picture;
};
const Kind kJigsaw{"Btn_Jigsaw", "Thumb_jigsaw_lake"};
const Kind kLogic{"Btn_Logic", "Thumb_logic_tiles"};
const Kind kMosaic{"Btn_Mosaic", "Thumb_mosaic_meadow"};

struct PlayViewTest : ::testing::Test {
    GameHost host;
    void TearDown() override { Engine::Reset(); }

    void Run(const std::string& text) {
        std::string why;
        ASSERT_TRUE(host.Run(text, why)) << why;
    }
    // A fresh game of the kind at pieces x pieces on a screen of w x h at the density.
    void StartBoard(const Kind& kind, int pieces, int w, int h, int dpi = 160) {
        GameHost::StartGame(7);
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
    static Vec3 ScreenOf(const Object& o) {
        return Camera::main()->WorldToScreen(o.WorldPosition());
    }
    // The groups the player sees and can take: on the logic board the one on offer.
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
    // Every loose piece's centre lies on screen, above the banner and below the controls.
    void ExpectAllInView(BoardBase& b, const std::string& where) {
        const Rect free =
            PlayView::FreeScreen(Camera::main()->object()->GetComponent<PlayView>()->topReserve);
        for (CellGroup* g : Loose(b))
            for (const Ref<Cell>& c : g->cells) {
                const Vec3 p = ScreenOf(*c->object());
                EXPECT_TRUE(p.x >= free.xMin() && p.x <= free.xMax() && p.y >= free.yMin() &&
                            p.y <= free.yMax())
                    << where << ": a piece at " << p.x << ", " << p.y;
            }
    }
};

TEST_F(PlayViewTest, EveryLoosePieceIsInViewAndEveryBoardIsSolvedAtEveryShape) {
    const bool full = EnvInt("TESSERA_PLAYVIEW_FULL", 0) != 0;
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1280, 720}, Shape{800, 600}, Shape{2400, 1080}, Shape{1080, 1920}})
        for (const Kind* kind : {&kJigsaw, &kLogic, &kMosaic})
            for (const int pieces : {3, 18}) {
                const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + " " +
                                          kind->button + " " + std::to_string(pieces);
                SCOPED_TRACE(where);
                StartBoard(*kind, pieces, s.w, s.h);
                BoardBase* b = Board();
                ASSERT_NE(b, nullptr);
                // The whole play area shows: the picture's place and the bands beside it (on a
                // portrait screen the board's upright table), on the mosaic its picture's place
                // (with a little room around it).
                const Rect view = PlayView::VisibleWorld();
                Vec2 area = PlayView::kScatterArea;
                if (b->Portrait()) {
                    const Rect t = PlayView::Main()->table;
                    area = Vec2(t.xMax(), t.yMax());
                }
                if (kind == &kMosaic)
                    area = Vec2(b->pictBack->localScale.x / 2, b->pictBack->localScale.y / 2);
                EXPECT_EQ(b->Portrait(), s.h > s.w);
                EXPECT_LE(view.xMin(), -area.x + 0.01f);
                EXPECT_GE(view.xMax(), area.x - 0.01f);
                EXPECT_LE(view.yMin(), -area.y + 0.01f);
                EXPECT_GE(view.yMax(), area.y - 0.01f);
                if (kind == &kMosaic) {
                    // As large as the screen lets it be while the room beside the picture that
                    // the game-over panel takes stays: the view spans the other boards' width,
                    // or its picture fills the free height.
                    EXPECT_TRUE(view.width < 2 * PlayView::kScatterHalfWidth + 1 ||
                                view.height < 2 * area.y + 200);
                }
                ExpectAllInView(*b, where);
                // The pieces not yet offered wait out of sight.
                if (auto* logic = dynamic_cast<Board_PuzzleLogic*>(b))
                    for (const Ref<CellGroup>& g : logic->groups)
                        if (g != logic->nextGroup) {
                            EXPECT_LT(ScreenOf(*g->object()).y, 0);
                        }
                // Every 3 x 3 board is played to its end; of the 18 x 18 ones (the long part of
                // the run) each kind at one shape, all of them with TESSERA_PLAYVIEW_FULL=1.
                const bool solve = pieces == 3 || full || (kind == &kJigsaw && s.h > s.w) ||
                                   (kind == &kLogic && s.w == 2400) ||
                                   (kind == &kMosaic && s.w == 800);
                if (!solve) continue;
                Run("solve 3000");
                EXPECT_TRUE(b->gameover);
            }
}

// 400 pixels of pointer movement move the piece 400 pixels on screen, whatever the canvas scale
// that the density gives.
TEST_F(PlayViewTest, ALogicAndAMosaicDragOf400PixelsMovesThePiece400Pixels) {
    for (const Kind* kind : {&kLogic, &kMosaic})
        for (const int dpi : {0, 160, 320}) {
            SCOPED_TRACE(std::string(kind->button) + " at " + std::to_string(dpi) + " dpi");
            StartBoard(*kind, 3, 1280, 720, dpi);
            BoardBase* b = Board();
            ASSERT_NE(b, nullptr);
            CellGroup* g = Loose(*b).back();
            const Vec3 at = ScreenOf(*g->object());
            // Scenario points have y down.
            const float x = at.x, y = 720 - at.y;
            Run("press " + std::to_string(x) + " " + std::to_string(y));
            for (int i = 1; i <= 8; ++i)
                Run("move " + std::to_string(x - 50 * float(i)) + " " + std::to_string(y));
            EXPECT_NEAR(ScreenOf(*g->object()).x, at.x - 400, 0.05f);
            EXPECT_NEAR(ScreenOf(*g->object()).y, at.y, 0.05f);
            // The release's own movement counts too.
            Run("release " + std::to_string(x - 440) + " " + std::to_string(y));
            if (dynamic_cast<Board_PuzzleLogic*>(b)) {
                EXPECT_NEAR(ScreenOf(*g->object()).x, at.x - 440, 0.05f);
            }
        }
}

// The play area stays in view through resizes to tiny and huge screens, turns, and a resize in
// the middle of a drag; a piece left far out on a wide screen comes back when it narrows.
TEST_F(PlayViewTest, PiecesStayInReachThroughResizes) {
    StartBoard(kJigsaw, 5, 2560, 720);
    auto* b = dynamic_cast<Board_Puzzle*>(Board());
    ASSERT_NE(b, nullptr);
    // Far to the right, only visible on the wide screen.
    CellGroup* g = b->groups.back().Get();
    Vec3 at = ScreenOf(*g->object());
    Run("drag " + std::to_string(at.x) + " " + std::to_string(720 - at.y) + " 2540 360 10");
    EXPECT_GT(g->object()->localPosition.x, 900);
    for (const char* shape : {"1280 720", "100 80", "7680 4320", "1080 1920", "300 200"}) {
        SCOPED_TRACE(shape);
        Run(std::string("screen ") + shape + "\nframes 2");
        ExpectAllInView(*b, shape);
    }
    // A turn in the middle of a drag: the piece is let go in view and the drag stays sane.
    Run("screen 1280 720\nframes 2");
    at = ScreenOf(*g->object());
    Run("press " + std::to_string(at.x) + " " + std::to_string(720 - at.y) + "\nmove 600 300");
    EXPECT_EQ(b->curGroup.Get(), g);
    Run("screen 720 1280\nframes 2\nmove 100 1270\nmove 719 0\nrelease 719 0");
    EXPECT_FALSE(b->curGroup);
    ExpectAllInView(*b, "after the turn");
    Run("solve 600");
    EXPECT_TRUE(b->gameover);
}

// The finished picture stays in view beside, above or below the game-over panel, on the real
// boards (the mosaic's picture shows larger than the others').
TEST_F(PlayViewTest, TheGameOverPanelLeavesTheFinishedPictureInView) {
    struct Shape {
        int w, h;
    } shapes[] = {{800, 600}, {400, 300}, {1280, 720}, {1080, 1920}};
    for (const Kind* kind : {&kJigsaw, &kMosaic}) {
        for (const Shape& s : shapes) {
            const std::string where =
                std::to_string(s.w) + "x" + std::to_string(s.h) + " " + kind->button;
            SCOPED_TRACE(where);
            StartBoard(*kind, 3, s.w, s.h);
            BoardBase* b = Board();
            ASSERT_NE(b, nullptr);
            Run("solve 300\nwait 1");
            if (ads::InterstitialShowing())
                Run("tap " + std::to_string(s.w / 2) + " " + std::to_string(s.h / 2));
            Run("frames 40");
            Object* over =
                UIRoot::instance() ? UIRoot::instance()->object()->Find("Win_GameOver") : nullptr;
            ASSERT_NE(over, nullptr);
            auto* win = over->GetComponent<Win_GameOver>();
            ASSERT_TRUE(win && win->panel);
            const Rect panel = win->panel->GetComponent<RectNode>()->ScreenRect();
            // The picture's place through the camera, turned to the screen's top-left origin.
            const Object& pict = *b->pictOver;
            const Vec3 c = ScreenOf(pict);
            const float ppu = float(s.h) / (2 * Camera::main()->orthographicSize);
            const float pw = pict.localScale.x * ppu, ph = pict.localScale.y * ppu;
            const Rect picture{c.x - pw / 2, float(s.h) - c.y - ph / 2, pw, ph};
            const bool apart =
                panel.xMax() <= picture.xMin() + 1 || panel.xMin() >= picture.xMax() - 1 ||
                panel.yMax() <= picture.yMin() + 1 || panel.yMin() >= picture.yMax() - 1;
            EXPECT_TRUE(apart) << where << ": panel " << panel.x << "," << panel.y << " "
                               << panel.width << "x" << panel.height << " over the picture "
                               << picture.x << "," << picture.y << " " << picture.width << "x"
                               << picture.height;
            TearDown();
        }
    }
}

} // namespace
} // namespace tess::testing
