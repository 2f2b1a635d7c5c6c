// The view over the table in the real game, driven as a player drives it (the scenario's wheel,
// pinch, drags, taps and keys): a zoom keeps what lies under the pointer or the fingers where it
// is, a drag on empty table moves the view with the pointer, a piece follows the pointer exactly
// at every zoom, and no gesture moves a piece or counts a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "boards/Board.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "boards/PlayView.h"
#include "flow/PlayStats.h"
#include "game_host.h"
#include "pieces/Cell.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "save/BoardSnapshot.h"
#include "save/SavedGame.h"

namespace tess::testing {
namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720}, {1080, 1920}};

std::string ShapeName(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

struct ZoomTest : ::testing::Test {
    GameHost host;
    BoardBase* any = nullptr;      // the board in play, of any kind
    Board_Puzzle* board = nullptr; // the same, when it is a jigsaw
    PlayView* view = nullptr;

    void TearDown() override { Engine::Reset(); }

    void Run(const std::string& text) {
        std::string why;
        ASSERT_TRUE(host.Run(text, why)) << why;
    }
    // A fresh jigsaw of pieces x pieces on a w x h screen, its whole table in view.
    void Start(int pieces, const Shape& s) {
        StartKind("Btn_Jigsaw", "Thumb_jigsaw_lake", pieces, s);
    }
    void StartKind(const char* button, const char* picture, int pieces, const Shape& s) {
        GameHost::StartGame(11);
        if (HasFatalFailure()) return;
        std::string text = "screen " + std::to_string(s.w) + " " + std::to_string(s.h) +
                           "\nframes 2\nclick Btn_Play\nframes 3\nclick " + button + "\nframes 3\n";
        for (int n = 2; n < pieces; ++n)
            text += "click Btn_Plus\n";
        Run(text + "click " + picture + "\nwait 1.2\n");
        board = nullptr;
        any = nullptr;
        for (Scene* sc : Engine::Scenes())
            for (size_t i = 0; i < sc->RootCount(); ++i)
                for (BoardBase* b : sc->Root(i)->GetComponentsInChildren<BoardBase>())
                    if (b->Playing()) any = b;
        board = dynamic_cast<Board_Puzzle*>(any);
        view = PlayView::Main();
        ASSERT_NE(any, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_FLOAT_EQ(view->view.zoom, 1);
    }
    static Object* Named(const std::string& name) { return ActiveNamed(name); }
    static Camera& Cam() { return *Camera::main(); }
    // A screen point (y up) as the scenario writes it (y down).
    static std::string At(Vec3 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f %.3f", p.x, float(Screen::height) - p.y);
        return buf;
    }
    static Vec3 ScreenOf(Vec3 world) { return Cam().WorldToScreen(world); }
    static Vec3 WorldOf(Vec3 screen) { return Cam().ScreenToWorld(screen); }
    // A point of the free screen by its share of the width and height.
    Vec3 FreePoint(float fx, float fy) const {
        const Rect f = PlayView::FreeScreen(view->topReserve);
        return Vec3(f.x + f.width * fx, f.y + f.height * fy, 0);
    }
    // The picture's place is empty at the start: a press there takes no piece.
    Vec3 EmptySpot() const { return ScreenOf(board->pictBack->WorldPosition() + Vec3(10, -15, 0)); }
    // The frontmost loose piece: nothing lies over its centre.
    CellGroup* Frontmost() const {
        for (auto it = board->groups.rbegin(); it != board->groups.rend(); ++it)
            if (!(*it)->setted && !(*it)->cells.empty()) return it->Get();
        return nullptr;
    }
    // A point on the group's first piece, a fifth of the way in from its top-left corner: no
    // tab or blank reaches there (a blank can come within a unit of a piece's centre).
    Vec3 PieceScreen(const CellGroup& g) const {
        const Vec3 c = g.cells.front()->object()->WorldPosition();
        const float ox = board ? float(board->sizeCellX) * 0.3f : 0;
        const float oy = board ? float(board->sizeCellY) * 0.3f : 0;
        return ScreenOf(c + Vec3(-ox, oy, 0));
    }
    void ExpectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, tolerance) << what;
        EXPECT_NEAR(a.y, b.y, tolerance) << what;
    }
    // The view as the dump shows it: the camera agrees with the value.
    void ExpectCameraShowsView() {
        EXPECT_NEAR(Cam().orthographicSize,
                    float(Screen::height) * view->FitUnitsPerPixel() / view->view.zoom / 2, 1e-3f);
        const Vec3 c = WorldOf(FreePoint(0.5f, 0.5f));
        EXPECT_NEAR(c.x, view->view.centre.x, 0.01f);
        EXPECT_NEAR(c.y, view->view.centre.y, 0.01f);
    }
};

TEST_F(ZoomTest, AWheelStepKeepsTheWorldPointUnderThePointer) {
    struct Step {
        float fx, fy; // where on the table, by share of the picture's place
        int steps;
    } steps[] = {{0.5f, 0.5f, 1},  {0.1f, 0.9f, 1}, {0.9f, 0.2f, 3},
                 {0.3f, 0.6f, -1}, {0.7f, 0.4f, 2}, {0.6f, 0.5f, -2}};
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(ShapeName(s));
        Start(12, s);
        if (HasFatalFailure()) return;
        const Vec3 low =
            ScreenOf(board->pictBack->WorldPosition() - board->pictBack->localScale * 0.5f);
        const Vec3 high =
            ScreenOf(board->pictBack->WorldPosition() + board->pictBack->localScale * 0.5f);
        float zoom = view->view.zoom;
        for (const Step& st : steps) {
            const Vec3 p(low.x + (high.x - low.x) * st.fx, low.y + (high.y - low.y) * st.fy, 0);
            const Vec3 world = WorldOf(p);
            Run("wheel " + At(p) + " " + std::to_string(st.steps));
            EXPECT_NE(view->view.zoom, zoom) << st.steps << " steps";
            zoom = view->view.zoom;
            ExpectNear(ScreenOf(world), p, 1, std::to_string(st.steps) + " steps");
            ExpectCameraShowsView();
        }
        // Far out and far in: the limits hold, the table stays in reach.
        Run("wheel " + At(FreePoint(0.2f, 0.8f)) + " 60");
        EXPECT_FLOAT_EQ(view->view.zoom, view->MaxZoom());
        EXPECT_GT(view->MaxZoom(), 4);
        Run("wheel " + At(FreePoint(0.9f, 0.1f)) + " -60");
        EXPECT_FLOAT_EQ(view->view.zoom, 1);
        const Rect whole = PlayView::VisibleWorld();
        EXPECT_LE(whole.xMin(), view->table.xMin() + 0.01f);
        EXPECT_GE(whole.xMax(), view->table.xMax() - 0.01f);
        EXPECT_LE(whole.yMin(), view->table.yMin() + 0.01f);
        EXPECT_GE(whole.yMax(), view->table.yMax() - 0.01f);
    }
}

TEST_F(ZoomTest, APinchZoomsAboutItsMidpointAndNeitherMovesAPieceNorCountsAMove) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(ShapeName(s));
        Start(12, s);
        if (HasFatalFailure()) return;
        std::vector<Vec3> before;
        for (const Ref<CellGroup>& g : board->groups)
            before.push_back(g->object()->localPosition);
        // On the table, the fingers landing on pieces or not.
        for (const Vec3 mid : {EmptySpot(), FreePoint(0.3f, 0.55f), FreePoint(0.7f, 0.4f)}) {
            const Vec3 world = WorldOf(mid);
            const float zoom = view->view.zoom;
            Run("pinch " + At(mid) + " 100 180 8");
            EXPECT_NEAR(view->view.zoom, std::min(zoom * 1.8f, view->MaxZoom()), 1e-3f);
            ExpectNear(ScreenOf(world), mid, 1, "pinch out");
        }
        const Vec3 mid = FreePoint(0.45f, 0.5f);
        const Vec3 world = WorldOf(mid);
        Run("pinch " + At(mid) + " 300 100");
        ExpectNear(ScreenOf(world), mid, 1, "pinch in");
        // The turn moved the loose pieces to the other shape's bands, and the turn back to
        // where they were.
        for (size_t k = 0; k < board->groups.size(); ++k) {
            const Vec3 p = board->groups[k]->object()->localPosition;
            EXPECT_NEAR(p.x, before[k].x, 0.01f) << "group " << k;
            EXPECT_NEAR(p.y, before[k].y, 0.01f) << "group " << k;
        }
        EXPECT_EQ(PlayStats::moves, 0);
        EXPECT_FALSE(board->curGroup);
    }
}

TEST_F(ZoomTest, ADragOnEmptyTablePansByThePointersMovement) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(ShapeName(s));
        Start(12, s);
        if (HasFatalFailure()) return;
        Run("wheel " + At(EmptySpot()) + " 4");
        struct Pan {
            float dx, dy;
        } pans[] = {{120, 0}, {-60, 90}, {0, -150}, {-100, -40}};
        for (const Pan& p : pans) {
            const Vec3 from = EmptySpot(), to = from + Vec3(p.dx, p.dy, 0);
            const Vec3 world = WorldOf(from);
            const float zoom = view->view.zoom;
            Run("drag " + At(from) + " " + At(to) + " 6");
            ExpectNear(ScreenOf(world), to, 1, std::to_string(p.dx) + ", " + std::to_string(p.dy));
            EXPECT_FLOAT_EQ(view->view.zoom, zoom);
        }
        EXPECT_EQ(PlayStats::moves, 0);
        // The view stops at the table's edge: it never leaves it by more than half a screen.
        Run("drag " + At(FreePoint(0.1f, 0.5f)) + " " + At(FreePoint(0.95f, 0.5f)) + "\ndrag " +
            At(FreePoint(0.1f, 0.5f)) + " " + At(FreePoint(0.95f, 0.5f)) + "\ndrag " +
            At(FreePoint(0.5f, 0.1f)) + " " + At(FreePoint(0.5f, 0.95f)));
        EXPECT_GE(view->view.centre.x, view->table.xMin());
        EXPECT_LE(view->view.centre.y, view->table.yMax());
        ExpectCameraShowsView();
    }
}

TEST_F(ZoomTest, APieceDraggedAtZoom124EndsExactlyUnderThePointer) {
    for (const Shape& s : kShapes)
        for (const float zoom : {1.0f, 2.0f, 4.0f}) {
            SCOPED_TRACE(ShapeName(s) + " zoom " + std::to_string(zoom));
            Start(16, s);
            if (HasFatalFailure()) return;
            // The view on the frontmost loose piece.
            CellGroup* g = Frontmost();
            ASSERT_NE(g, nullptr);
            const Vec3 w = g->cells.front()->object()->WorldPosition();
            view->SetView(CameraView{zoom, Vec2(w.x, w.y)});
            ASSERT_FLOAT_EQ(view->view.zoom, zoom);
            const Vec3 grab = PieceScreen(*g) + Vec3(1.5f, -1, 0);
            const Vec3 to = grab + Vec3(-70, 45, 0);
            Run("press " + At(grab));
            ASSERT_EQ(board->curGroup.Get(), g);
            const Vec3 offset = g->cells.front()->object()->WorldPosition() - WorldOf(grab);
            for (int i = 1; i <= 5; ++i)
                Run("move " + At(grab + (to - grab) * (float(i) / 5)));
            ExpectNear(ScreenOf(g->cells.front()->object()->WorldPosition() - offset), to, 0.5f,
                       "held");
            // A wheel turned while it is held zooms: the piece stays under the pointer.
            Run("wheel " + At(to) + " -1");
            ExpectNear(ScreenOf(g->cells.front()->object()->WorldPosition() - offset), to, 0.5f,
                       "wheel");
            Run("release " + At(to));
            EXPECT_FALSE(board->curGroup);
            // A move only when the drop snapped or joined (between loose spots it is none).
            EXPECT_EQ(PlayStats::moves, g->setted || g->cells.empty() ? 1 : 0);
        }
}

// The logic board's piece on offer and a mosaic tile follow the pointer exactly at zoom 2 too.
TEST_F(ZoomTest, OnTheOtherBoardsAHeldPieceFollowsThePointerAtZoom2) {
    struct Kind {
        const char *button, *picture;
    } kinds[] = {{"Btn_Logic", "Thumb_logic_tiles"}, {"Btn_Mosaic", "Thumb_mosaic_meadow"}};
    for (const Shape& s : kShapes)
        for (const Kind& k : kinds) {
            SCOPED_TRACE(ShapeName(s) + " " + k.button);
            StartKind(k.button, k.picture, 6, s);
            if (HasFatalFailure()) return;
            CellGroup* g = any->groups.back().Get();
            if (auto* logic = dynamic_cast<Board_PuzzleLogic*>(any)) g = logic->nextGroup.Get();
            ASSERT_NE(g, nullptr);
            const Vec3 w = g->cells.front()->object()->WorldPosition();
            view->SetView(CameraView{2, Vec2(w.x, w.y)});
            ASSERT_FLOAT_EQ(view->view.zoom, 2);
            const Vec3 at = PieceScreen(*g), to = at + Vec3(-60, 40, 0);
            Run("press " + At(at));
            ASSERT_EQ(any->curGroup.Get(), g);
            for (int i = 1; i <= 4; ++i)
                Run("move " + At(at + (to - at) * (float(i) / 4)));
            ExpectNear(PieceScreen(*g), to, 0.5f, "held");
            Run("release " + At(to) + "\nwait 1");
            EXPECT_FLOAT_EQ(view->view.zoom, 2);
        }
}

// A second finger that lands while a piece is held puts it down where it is; the pinch that
// follows moves no piece and counts nothing more than the drag did.
TEST_F(ZoomTest, APinchWithAPieceHeldCountsNoExtraMove) {
    for (const Shape& s : kShapes)
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(ShapeName(s) + (moved ? " moved first" : " held still"));
            Start(12, s);
            if (HasFatalFailure()) return;
            CellGroup* g = Frontmost();
            ASSERT_NE(g, nullptr);
            const Vec3 at = PieceScreen(*g);
            Run("press " + At(at));
            ASSERT_EQ(board->curGroup.Get(), g);
            if (moved) Run("move " + At(at + Vec3(30, 0, 0)));
            const Vec3 put = g->object()->localPosition;
            Run("pinch " + At(FreePoint(0.5f, 0.5f)) + " 80 200 6");
            EXPECT_FALSE(board->curGroup);
            // A normal drop: it may have snapped or joined, else it lies where it was let go.
            if (!g->setted && !g->cells.empty()) {
                EXPECT_EQ(g->object()->localPosition.x, put.x);
                EXPECT_EQ(g->object()->localPosition.y, put.y);
            }
            // A move only when the drop snapped or joined (between loose spots it is none).
            const int32_t counted = moved && (g->setted || g->cells.empty()) ? 1 : 0;
            EXPECT_EQ(PlayStats::moves, counted);
            EXPECT_GT(view->view.zoom, 2);
            // The mouse button still down from the press goes up: nothing more happens.
            Run("release " + At(at));
            EXPECT_EQ(PlayStats::moves, counted);
        }
}

TEST_F(ZoomTest, BadInputNeitherCrashesNorMovesAPieceNorCountsAMove) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(ShapeName(s));
        Start(12, s);
        if (HasFatalFailure()) return;
        std::vector<Vec3> before;
        for (const Ref<CellGroup>& g : board->groups)
            before.push_back(g->object()->localPosition);
        // A pinch that starts on a control clicks nothing.
        Object* menu = Named("Btn_Menu");
        ASSERT_NE(menu, nullptr);
        const Rect r = menu->GetComponent<RectNode>()->ScreenRect();
        char line[96];
        // The fingers spread to 200 pixels, or as far as the screen's edge lets them.
        const float spread = std::min(200.0f, 2 * (r.x + r.width / 2) - 2);
        std::snprintf(line, sizeof line, "pinch %.1f %.1f 20 %.1f 5\nframes 3", r.x + r.width / 2,
                      r.y + r.height / 2, spread);
        Run(line);
        EXPECT_FALSE(Board::paused) << "the pinch opened the pause window";
        // Fingers that land and lift in one frame.
        Input::TouchDown(5, 300, 300);
        Input::TouchDown(6, 400, 300);
        Input::TouchUp(5, 300, 300);
        Input::TouchUp(6, 400, 300);
        Run("frames 2");
        // Keys, a double tap on empty table, a turn and a resize while zoomed.
        EXPECT_GT(view->view.zoom, 1) << "the pinch on the control zooms";
        Run("key 0");
        EXPECT_FLOAT_EQ(view->view.zoom, 1);
        Run("key =");
        EXPECT_NEAR(view->view.zoom, 1.5f, 1e-3f);
        Run("key -");
        EXPECT_NEAR(view->view.zoom, 1, 1e-3f);
        Run("key =\nkey Keypad +\nkey 0");
        EXPECT_FLOAT_EQ(view->view.zoom, 1);
        const Vec3 spot = EmptySpot();
        const Vec3 world = WorldOf(spot);
        Run("tap " + At(spot) + "\ntap " + At(spot));
        EXPECT_FLOAT_EQ(view->view.zoom, 2);
        ExpectNear(ScreenOf(world), spot, 1, "double tap");
        Run("wait 1\ntap " + At(spot) + "\nwait 1\ntap " + At(spot));
        EXPECT_FLOAT_EQ(view->view.zoom, 2) << "two taps a second apart are no double tap";
        Run("wheel " + At(spot) + " 100\ntap " + At(spot) + "\ntap " + At(spot));
        EXPECT_FLOAT_EQ(view->view.zoom, 1) << "a double tap at the closest zoom goes back";
        Run("wheel " + At(spot) + " 3\nscreen " + std::to_string(s.h) + " " + std::to_string(s.w) +
            "\nframes 2\nscreen 300 200\nframes 2\nscreen " + std::to_string(s.w) + " " +
            std::to_string(s.h) + "\nframes 2");
        EXPECT_GE(view->view.zoom, 1);
        EXPECT_LE(view->view.zoom, view->MaxZoom());
        EXPECT_GE(view->view.centre.x, view->table.xMin());
        EXPECT_LE(view->view.centre.x, view->table.xMax());
        ExpectCameraShowsView();
        Run("click Btn_Fit");
        EXPECT_FLOAT_EQ(view->view.zoom, 1);
        EXPECT_FLOAT_EQ(view->view.centre.x, 0);
        EXPECT_FLOAT_EQ(view->view.centre.y, 0);
        // The turn moved the loose pieces to the other shape's bands, and the turn back to
        // where they were.
        for (size_t k = 0; k < board->groups.size(); ++k) {
            const Vec3 p = board->groups[k]->object()->localPosition;
            EXPECT_NEAR(p.x, before[k].x, 0.01f) << "group " << k;
            EXPECT_NEAR(p.y, before[k].y, 0.01f) << "group " << k;
        }
        EXPECT_EQ(PlayStats::moves, 0);
    }
}

// While a held piece is near the screen's edge the view scrolls that way and carries it along;
// the piece is kept on the table, not in the zoomed view.
TEST_F(ZoomTest, AHeldPieceAtTheEdgeScrollsTheViewAcrossTheTable) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(ShapeName(s));
        Start(12, s);
        if (HasFatalFailure()) return;
        // A piece of the left band (of the top band on an upright table), the view on it; it
        // is carried to the right (to the bottom) edge.
        const bool upright = board->Portrait();
        CellGroup* g = nullptr;
        for (auto it = board->groups.rbegin(); it != board->groups.rend() && !g; ++it) {
            const Vec3 p = (*it)->object()->localPosition;
            if (upright ? p.y > 250 : p.x < -300) g = it->Get();
        }
        ASSERT_NE(g, nullptr);
        // Along the way it goes: x, or -y upright.
        auto along = [upright](Vec2 p) { return upright ? -p.y : p.x; };
        const Vec3 w = g->cells.front()->object()->WorldPosition();
        view->SetView(CameraView{3, Vec2(w.x, w.y)});
        const Vec3 at = PieceScreen(*g);
        const Vec3 edge = upright ? FreePoint(0.5f, 0.01f) : FreePoint(0.99f, 0.5f);
        const float start = along(view->view.centre);
        Run("press " + At(at));
        g = board->curGroup.Get(); // the frontmost there
        ASSERT_NE(g, nullptr);
        const Vec3 offset = PieceScreen(*g) - at;
        Run("move " + At(edge) + "\nframes 120");
        EXPECT_GT(along(view->view.centre), start + 100);
        const Vec3 shown = PieceScreen(*g) - offset;
        // Under the pointer, unless the table's edge held it back.
        const float end = upright ? -board->rectScreen.yMin() : board->rectScreen.xMax();
        const float cell = float(upright ? board->sizeCellY : board->sizeCellX);
        auto placed = [&] {
            const Vec3 p = g->object()->localPosition;
            return along(Vec2(p.x, p.y));
        };
        if (placed() < end - cell) ExpectNear(shown, edge, 0.5f, "carried");
        Run("frames 600\nrelease " + At(edge));
        EXPECT_LE(placed(), end);
        EXPECT_GT(placed(), upright ? 200 : 250) << "carried across the picture's place";
        EXPECT_LE(view->view.centre.x, view->table.xMax());
        EXPECT_GE(view->view.centre.y, view->table.yMin());
        // Scrolling stops with the hand empty: no inertia.
        const Vec2 c = view->view.centre;
        Run("frames 30");
        EXPECT_EQ(view->view.centre, c);
    }
}

TEST_F(ZoomTest, TheViewIsSavedAndComesBackWithinItsLimits) {
    Start(12, kShapes[0]);
    if (HasFatalFailure()) return;
    view->SetView(CameraView{2.5f, Vec2(-120, 40)});
    SavedGame saved;
    ASSERT_TRUE(BoardSnapshot::Take(*board, saved));
    saved.picture = "lake"; // the keeper names the game; the snapshot holds the board
    std::string error;
    const auto back = SavedGame::Parse(saved.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_FLOAT_EQ(back->zoom, 2.5f);
    EXPECT_FLOAT_EQ(back->centre.x, -120);
    EXPECT_FLOAT_EQ(back->centre.y, 40);
    struct Case {
        float zoom;
        Vec2 centre;
        float wantZoom; // < 0: the closest zoom
    } cases[] = {
        {2.5f, {-120, 40}, 2.5f}, {1e6f, {5e4f, -5e4f}, -1}, {-3, {0, 0}, 1}, {0, {10, 10}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        SavedGame g = *back;
        g.zoom = c.zoom;
        g.centre = c.centre;
        view->ShowWhole();
        ASSERT_TRUE(BoardSnapshot::Put(*board, g, error)) << error;
        EXPECT_FLOAT_EQ(view->view.zoom, c.wantZoom < 0 ? view->MaxZoom() : c.wantZoom);
        EXPECT_GE(view->view.centre.x, view->table.xMin());
        EXPECT_LE(view->view.centre.x, view->table.xMax());
        EXPECT_GE(view->view.centre.y, view->table.yMin());
        EXPECT_LE(view->view.centre.y, view->table.yMax());
        ExpectCameraShowsView();
    }
}

TEST(SavedView, AFileWithoutAViewShowsTheWholeTableAndABadViewIsRefused) {
    SavedGame g;
    g.picture = "lake";
    g.piecesX = g.piecesY = 2;
    for (int32_t i = 0; i < 4; ++i)
        g.groups.push_back(SavedGame::Group{false, Vec3(float(i), 0, 0), {i}});
    std::string json = g.ToJson();
    const size_t at = json.find(",\"view\"");
    ASSERT_NE(at, std::string::npos);
    std::string error;
    const std::string without = json.substr(0, at) + "}";
    const auto plain = SavedGame::Parse(without, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FLOAT_EQ(plain->zoom, 1);
    for (const char* view : {"\"view\":3}", "\"view\":{\"zoom\":\"near\",\"centre\":[0,0]}}",
                             "\"view\":{\"zoom\":2,\"centre\":[0]}}", "\"view\":{\"zoom\":2}}"}) {
        SCOPED_TRACE(view);
        EXPECT_FALSE(SavedGame::Parse(json.substr(0, at + 1) + view, error));
        EXPECT_NE(error.find("view"), std::string::npos) << error;
    }
}

} // namespace
} // namespace tess::testing
