// Jigsaws of hundreds and thousands of pieces, reached through the game menu as a player reaches
// them: whole, with matching cuts and a capture without gaps, saved and continued exactly, solved
// to the game-over window and its record; their pictures as fine as the closest zoom shows them;
// and a build that cannot have its memory goes back to the game menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boards/BoardSetup.h"
#include "boards/Board_Puzzle.h"
#include "boards/PlayView.h"
#include "flow/Game.h"
#include "game_host.h"
#include "memory_storage.h"
#include "picture_files.h"
#include "platform/AssetFetch.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "platform/Texture.h"
#include "platform/backend/SdlDrawer.h"
#include "save/SavedGame.h"
#include "save/Settings.h"

namespace tess::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct BigBoardTest : ::testing::Test {
    GameHost host;
    MemoryStorage* storage = nullptr;

    void SetUp() override {
        auto memory = std::make_unique<MemoryStorage>();
        storage = memory.get();
        Storage::Install(std::move(memory));
        Settings::ResetForTests();
    }
    void TearDown() override {
        BoardSetup::captureBudget = kBudget;
        Engine::Reset();
        Storage::Install(nullptr);
        Settings::ResetForTests();
    }
    static inline const size_t kBudget = BoardSetup::captureBudget;

    void Run(const std::string& text) {
        std::string why;
        ASSERT_TRUE(host.Run(text, why)) << why;
    }
    // The name of the one kept game, or "" when none is kept.
    std::string Kept() const {
        for (const auto& [name, bytes] : storage->files)
            if (name.rfind("game-", 0) == 0) return name;
        return "";
    }
    static inline const char* kContinue =
        "click Btn_Continue\nframes 20\nclick Game_0/Btn_Resume\nwait 0.5";
    // A fresh run at the title screen, then the jigsaw's game menu.
    void ToGameMenu(int w = 1280, int h = 720) {
        GameHost::StartGame(17);
        if (HasFatalFailure()) return;
        Run("screen " + std::to_string(w) + " " + std::to_string(h) +
            "\nframes 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n");
    }
    void StartJigsaw(int pieces, int w = 1280, int h = 720) {
        ToGameMenu(w, h);
        if (HasFatalFailure()) return;
        Run(ChooseCount(pieces) + "click Thumb_jigsaw_lake\nwait 0.5\n");
    }
    static Board_Puzzle* Jigsaw() {
        for (Scene* sc : Engine::Scenes())
            for (size_t i = 0; i < sc->RootCount(); ++i)
                for (Board_Puzzle* b : sc->Root(i)->GetComponentsInChildren<Board_Puzzle>())
                    if (b->Playing()) return b;
        return nullptr;
    }
    static Object* Named(const std::string& name) { return ActiveNamed(name); }
    // One stroke of the solver, as `solve` plays it.
    void SolverStroke(Board_Puzzle& b) {
        std::optional<SolveMove> m = b.NextSolveMove();
        ASSERT_TRUE(m);
        const float h = float(Screen::height);
        Run("drag " + std::to_string(m->from.x) + " " + std::to_string(h - m->from.y) + " " +
            std::to_string(m->to.x) + " " + std::to_string(h - m->to.y) + " 8\nframes 2");
    }
};

// The texel of piece (px, py)'s tile at (x, y) from the tile's bottom-left corner, in whichever
// page holds it.
uint32_t TileTexel(const Board_Puzzle& b, int px, int py, int x, int y) {
    const BoardSetup::PageLayout& l = b.captureLayout;
    int tx = 0, ty = 0;
    l.TileCorner(px, py, tx, ty);
    return b.capturePages[size_t(l.PageOf(px, py))]->GetPixel(tx + x, ty + y);
}

// Every texel of the picture's place is covered by exactly one piece once each lies in its
// right place: the capture's tiles, each taken from its page and put at its piece's right
// position, meet without a gap and without an overlap (tabs fill their neighbours' blanks
// exactly); the pages are whole tiles, none past the texture cap, and hold each piece once.
void ExpectCaptureTiles(const Board_Puzzle& b) {
    const int s = b.texelScale, n = b.sizeBoardX, m = b.sizeBoardY;
    const int cx = b.sizeCellX * s, cy = b.sizeCellY * s;
    const BoardSetup::PageLayout& l = b.captureLayout;
    ASSERT_EQ(b.capturePages.size(), size_t(l.Count()));
    ASSERT_EQ(l.tileW, 2 * cx);
    ASSERT_EQ(l.tileH, 2 * cy);
    std::vector<int> held(size_t(n) * size_t(m), 0);
    for (int p = 0; p < l.Count(); ++p) {
        const Texture& page = *b.capturePages[size_t(p)];
        ASSERT_EQ(page.width(), l.TilesAcross(p) * 2 * cx) << p;
        ASSERT_EQ(page.height(), l.TilesDown(p) * 2 * cy) << p;
        EXPECT_LE(std::max(page.width(), page.height()), BoardSetup::kTextureCap) << p;
        for (int y = 0; y < l.TilesDown(p); ++y)
            for (int x = 0; x < l.TilesAcross(p); ++x) {
                const int px = l.FirstX(p) + x, py = l.FirstY(p) + y;
                ASSERT_TRUE(px < n && py < m) << p;
                ++held[size_t(px + py * n)];
                EXPECT_EQ(l.PageOf(px, py), p);
            }
    }
    EXPECT_EQ(std::count(held.begin(), held.end(), 1), n * m) << "a piece in no page or in two";
    // The pieces' grid, with half a piece around it for the border pieces' empty margins.
    const int gw = (n + 1) * cx, gh = (m + 1) * cy;
    std::vector<uint8_t> covered(size_t(gw) * size_t(gh), 0);
    for (int py = 0; py < m; ++py)
        for (int px = 0; px < n; ++px) {
            // Where the tile's corner lies in the grid (rows bottom up).
            const int gx = px * cx, gy = (m - 1 - py) * cy;
            for (int y = 0; y < 2 * cy; ++y)
                for (int x = 0; x < 2 * cx; ++x)
                    if ((TileTexel(b, px, py, x, y) >> 24) >= 128)
                        ++covered[size_t(gy + y) * size_t(gw) + size_t(gx + x)];
        }
    int gaps = 0, overlaps = 0, outside = 0;
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            // The picture's place, half a piece in from the grid's edges: the texels whose
            // middles lie in it (an odd count of texels per piece puts its edges on half texels).
            const bool inside = 2 * x + 1 >= cx && 2 * x + 1 < 2 * gw - cx && 2 * y + 1 >= cy &&
                                2 * y + 1 < 2 * gh - cy;
            const uint8_t c = covered[size_t(y) * size_t(gw) + size_t(x)];
            if (!inside)
                outside += c != 0;
            else {
                gaps += c == 0;
                overlaps += c > 1;
            }
        }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(outside, 0) << "a border piece reaches past the picture";
}

// Neighbours' cuts are one shape seen from both sides; the picture's border is straight.
void ExpectCutsMatch(const std::vector<DC_CellDraw>& cuts, int n, int m) {
    ASSERT_EQ(cuts.size(), size_t(n) * size_t(m));
    int bad = 0;
    for (int y = 0; y < m; ++y)
        for (int x = 0; x < n; ++x) {
            const DC_CellDraw& c = cuts[size_t(x + y * n)];
            if (x == n - 1)
                bad += c.joints[1] != 0;
            else {
                const DC_CellDraw& r = cuts[size_t(x + 1 + y * n)];
                bad += c.joints[1] == 0 || c.joints[1] != r.joints[3] || c.invs[1] == r.invs[3];
            }
            if (y == m - 1)
                bad += c.joints[2] != 0;
            else {
                const DC_CellDraw& d = cuts[size_t(x + (y + 1) * n)];
                bad += c.joints[2] == 0 || c.joints[2] != d.joints[0] || c.invs[2] == d.invs[0];
            }
            bad += (x == 0 && c.joints[3] != 0) + (y == 0 && c.joints[0] != 0);
        }
    EXPECT_EQ(bad, 0);
}

TEST_F(BigBoardTest, ALargeJigsawIsWholeKeepsItsGameAndPlaysToItsRecord) {
    for (const int pieces : {30, 50}) {
        SCOPED_TRACE(pieces);
        StartJigsaw(pieces);
        if (HasFatalFailure()) return;
        Board_Puzzle* b = Jigsaw();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Game::piecesX, pieces);
        EXPECT_EQ(Game::piecesY, pieces);
        ASSERT_EQ(b->sizeBoardX, pieces);

        // Every piece once, each alone and loose, none over another or over the picture's place,
        // and all of them on the table the camera shows whole.
        std::set<int> seen;
        std::vector<Rect> boxes;
        for (const Ref<CellGroup>& g : b->groups) {
            ASSERT_EQ(g->cells.size(), 1u);
            EXPECT_FALSE(g->setted);
            seen.insert(g->cells.front()->data->posX + g->cells.front()->data->posY * pieces);
            boxes.push_back(b->Bounds(*g));
        }
        EXPECT_EQ(seen.size(), size_t(pieces * pieces));
        const Vec3 ps = b->pictBack->localScale;
        boxes.push_back(Rect{-ps.x / 2, -ps.y / 2, ps.x, ps.y});
        int overlapping = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                overlapping +=
                    boxes[i].xMin() < boxes[j].xMax() && boxes[j].xMin() < boxes[i].xMax() &&
                    boxes[i].yMin() < boxes[j].yMax() && boxes[j].yMin() < boxes[i].yMax();
        EXPECT_EQ(overlapping, 0);
        const Rect table = PlayView::Main()->table;
        for (const Rect& r : boxes)
            EXPECT_TRUE(r.xMin() >= table.xMin() && r.xMax() <= table.xMax() &&
                        r.yMin() >= table.yMin() && r.yMax() <= table.yMax());
        ExpectCaptureTiles(*b);

        // A few moves, kept as they are played: the saved cuts match, and Continue in a new run
        // puts back every group exactly.
        for (int i = 0; i < 3; ++i)
            SolverStroke(*b);
        ASSERT_NE(Kept(), "");
        std::string why;
        const std::optional<SavedGame> saved = SavedGame::Parse(storage->files[Kept()], why);
        ASSERT_TRUE(saved) << why;
        EXPECT_EQ(saved->piecesX, pieces);
        ExpectCutsMatch(saved->cuts, pieces, pieces);
        const std::vector<BoardBase::GroupState> before = b->GroupStates();
        const int scale = b->texelScale;

        GameHost::StartGame(18);
        Run(std::string("frames 2\nclick Btn_Play\nframes 3\n") + kContinue);
        b = Jigsaw();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->texelScale, scale);
        const std::vector<BoardBase::GroupState> after = b->GroupStates();
        ASSERT_EQ(after.size(), before.size());
        int differ = 0;
        for (size_t k = 0; k < before.size(); ++k)
            differ += after[k].pieces != before[k].pieces || after[k].setted != before[k].setted ||
                      !(after[k].position == before[k].position);
        EXPECT_EQ(differ, 0);
        ExpectCaptureTiles(*b);

        // Played to its end: the game-over window with this count's record. Under the
        // sanitizers, whose frames are many times slower, the largest board's last two rows are
        // left to the solver and the rest put in place directly.
        if (kSanitized && pieces > 30) {
            std::vector<BoardBase::GroupState> states = b->GroupStates();
            for (size_t k = 0; k < states.size(); ++k) {
                const Cell& c = *b->groups[k]->cells.front();
                if (states[k].pieces.size() != 1 || c.data->posY >= pieces - 2) continue;
                states[k].setted = true;
                states[k].position = Vec3(c.rightPos.x, c.rightPos.y, -1);
            }
            std::string why;
            ASSERT_TRUE(b->SetGroupStates(states, why)) << why;
        }
        Run("solve 3000\nwait 1.5");
        EXPECT_TRUE(b->gameover);
        ASSERT_NE(Named("Win_GameOver"), nullptr);
        Object* record = Named("Record");
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->GetComponent<Label>()->text, "");
        EXPECT_TRUE(Settings::Current().RecordFor("jigsaw_lake", pieces));
        EXPECT_EQ(Kept(), "") << "a finished game is not kept";
    }
}

// At the closest zoom the part of the picture under a piece has at least as many texels as the
// screen pixels it covers, up to the cap on the capture's size; and they are finer than the
// fitted picture's own pixels (not each one repeated).
TEST_F(BigBoardTest, AtTheClosestZoomAPieceHasATexelForEveryScreenPixel) {
    struct Case {
        int pieces, w, h;
    } cases[] = {{3, 1280, 720}, {18, 1280, 720}, {50, 1280, 720}, {18, 1080, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " at " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        StartJigsaw(c.pieces, c.w, c.h);
        if (HasFatalFailure()) return;
        Board_Puzzle* b = Jigsaw();
        ASSERT_NE(b, nullptr);
        PlayView* view = PlayView::Main();
        const CellGroup& g = *b->groups.back();
        const Vec3 at = g.cells.front()->object()->WorldPosition();
        view->SetView(CameraView{view->MaxZoom(), Vec2(at.x, at.y)});
        Run("frames 1");
        const float pixelsPerUnit =
            float(Camera::main()->PixelHeight()) / (2 * Camera::main()->orthographicSize);
        const int s = b->texelScale;
        // The cap: the picture within the texture cap on its longer side, and the build within
        // its memory budget.
        const int pw = int(b->pictBack->localScale.x), ph = int(b->pictBack->localScale.y);
        int cap = BoardSetup::kTextureCap / std::max(pw, ph);
        while (cap > 1 && BoardSetup::CaptureBytes(pw, ph, cap) > BoardSetup::captureBudget)
            --cap;
        EXPECT_TRUE(float(s) >= pixelsPerUnit - 1e-3f || s == cap)
            << s << " texels per unit for " << pixelsPerUnit << " pixels";
#ifndef __EMSCRIPTEN__
        // Natively the budget holds the finest capture the picture's cap allows.
        EXPECT_EQ(cap, BoardSetup::kTextureCap / std::max(pw, ph));
#endif
        if (s < 2) continue;
        // Within the piece's body, most blocks of s x s texels hold more than one value.
        const int px = g.cells.front()->data->posX, py = g.cells.front()->data->posY;
        const int cx = b->sizeCellX * s, cy = b->sizeCellY * s;
        int blocks = 0, varied = 0;
        for (int by = 0; by + s <= cy; by += s)
            for (int bx = 0; bx + s <= cx; bx += s) {
                std::set<uint32_t> values;
                for (int y = 0; y < s; ++y)
                    for (int x = 0; x < s; ++x)
                        values.insert(TileTexel(*b, px, py, cx / 2 + bx + x, cy / 2 + by + y));
                ++blocks;
                varied += values.size() > 1;
            }
        EXPECT_GT(varied * 2, blocks) << varied << " of " << blocks;
    }
}

// What the build's memory counts is all that is kept of the capture: where SDL draws in software,
// the drawer's own writes read the pages themselves, so SDL is never handed a copy of one, at
// any zoom (pieces across the screen's edge included, which SDL draws from their tile alone).
TEST_F(BigBoardTest, TheSoftwareDrawKeepsNoCopyOfTheCapture) {
    StartJigsaw(50);
    if (HasFatalFailure()) return;
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    ASSERT_FALSE(b->capturePages.empty());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        SdlDrawer drawer(renderer, surface);
        PlayView* view = PlayView::Main();
        const Vec3 at = b->groups[b->groups.size() / 3]->cells.front()->object()->WorldPosition();
        // From the closest zoom out to the whole table, each step a third of the last: the
        // copies go from enlarged through nearest to averaged.
        for (float zoom = view->MaxZoom(); zoom > 0.5f; zoom /= 3) {
            SCOPED_TRACE(zoom);
            view->SetView(CameraView{zoom, Vec2(at.x, at.y)});
            Run("frames 1");
            DrawList list;
            Renderer::BuildScreen(list);
            drawer.Draw(list);
            for (const Owned<Texture>& page : b->capturePages)
                EXPECT_FALSE(drawer.Holds(*page)) << page->width() << "x" << page->height();
        }
        view->ShowWhole();
        Run("frames 1");
        DrawList list;
        Renderer::BuildScreen(list);
        drawer.Draw(list);
        for (const Owned<Texture>& page : b->capturePages)
            EXPECT_FALSE(drawer.Holds(*page));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The capture's pages: whole tiles, none past the texture cap, each piece in one page, the pages
// shared out evenly; one page where the whole capture fits a texture or the board keeps one.
TEST(CapturePagesTest, PagesHoldWholeTilesWithinTheCapEachPieceOnce) {
    struct Case {
        int across, down, cellX, cellY, scale;
        bool paged;
        int pages;
    } cases[] = {
        {50, 50, 9, 7, 5, true, 2},   // 4500 x 3500 texels of tiles: two side by side
        {50, 50, 9, 7, 4, true, 1},   // 3600 x 2800: one
        {18, 18, 26, 20, 5, true, 2}, // 4680 x 3600: over the cap across
        {18, 18, 26, 20, 5, false, 1},
        {3, 3, 160, 120, 8, true, 6}, // tiles of 2560 x 1920: one across a page, two down
        {45, 20, 10, 18, 8, true, 4}, // 23 and 22 across, 10 down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + "x" + std::to_string(c.down) + " at " +
                     std::to_string(c.scale));
        const BoardSetup::PageLayout l =
            BoardSetup::Pages(c.across, c.down, c.cellX, c.cellY, c.scale, c.paged);
        EXPECT_EQ(l.Count(), c.pages);
        EXPECT_EQ(l.tileW, 2 * c.cellX * c.scale);
        std::vector<int> held(size_t(c.across) * size_t(c.down), 0);
        int widest = 0, narrowest = 1 << 30;
        for (int p = 0; p < l.Count(); ++p) {
            if (c.paged) {
                EXPECT_LE(l.Width(p), BoardSetup::kTextureCap) << p;
                EXPECT_LE(l.Height(p), BoardSetup::kTextureCap) << p;
            }
            widest = std::max(widest, l.TilesAcross(p));
            narrowest = std::min(narrowest, l.TilesAcross(p));
            for (int y = 0; y < l.TilesDown(p); ++y)
                for (int x = 0; x < l.TilesAcross(p); ++x) {
                    const int px = l.FirstX(p) + x, py = l.FirstY(p) + y;
                    ASSERT_TRUE(px < c.across && py < c.down);
                    ++held[size_t(px + py * c.across)];
                    EXPECT_EQ(l.PageOf(px, py), p);
                }
        }
        EXPECT_EQ(std::count(held.begin(), held.end(), 1), c.across * c.down);
        EXPECT_LE(widest - narrowest, 1) << "pages shared out unevenly";
    }
}

// The texel scale follows the closest zoom up to the caps: the picture within the texture cap
// on its longer side (twice that for a capture kept in one page), the build within its budget.
TEST(CapturePagesTest, TheTexelScaleStopsAtThePictureCapAndTheBudget) {
    const size_t before = BoardSetup::captureBudget;
    const Rect screen{0, 0, 1280, 640};
    struct Case {
        int cellX, cellY;
        bool paged;
        size_t budget;
        int scale;
    } cases[] = {
        {160, 120, true, size_t(1) << 40, 2}, // 3 x 3: 640 / (4 x 120) = 1.3
        {26, 20, true, size_t(1) << 40, 8},   // 18 x 18 asks for 8: the picture's cap is 8
        {9, 7, true, size_t(1) << 40, 8},     // 50 x 50 asks for 23
        {9, 7, false, size_t(1) << 40, 4},    // one page: twice the picture within the cap
        {9, 7, true, BoardSetup::CaptureBytes(480, 360, 5), 5},
        // Below five, four's full look sheets do not fit either.
        {9, 7, true, BoardSetup::CaptureBytes(480, 360, 5) - 1, 3},
        {9, 7, true, 1, 1},
    // The game's own budget: natively a 50 x 50 board reaches the picture's cap; in the
    // browser five texels a unit.
#ifdef __EMSCRIPTEN__
        {9, 7, true, before, 5},
#else
        {9, 7, true, before, 8},
#endif
    };
    for (const Case& c : cases) {
        BoardSetup::captureBudget = c.budget;
        EXPECT_EQ(BoardSetup::TexelScale(480, 360, c.cellX, c.cellY, screen, c.paged), c.scale)
            << c.cellX << " paged " << c.paged << " budget " << c.budget;
    }
    BoardSetup::captureBudget = before;
    // What the budget counts grows with the scale wherever the look sheets keep theirs.
    for (int k = 1; k < 8; ++k) {
        if (BoardSetup::LookScale(k + 1) != BoardSetup::LookScale(k)) continue;
        EXPECT_LT(BoardSetup::CaptureBytes(480, 360, k), BoardSetup::CaptureBytes(480, 360, k + 1));
    }
}

// A board of several pages shows how far its build is while pages remain, one page a frame,
// and goes on whole through a turn and a resize in the middle of the build; a board of one
// page shows nothing.
TEST_F(BigBoardTest, ABuildOfSeveralPagesShowsItsProgressAndSurvivesATurn) {
    for (const int pieces : {3, 50}) {
        SCOPED_TRACE(pieces);
        ToGameMenu();
        if (HasFatalFailure()) return;
        Run(ChooseCount(pieces) + "click Thumb_jigsaw_lake");
        std::vector<std::string> shown;
        Board_Puzzle* b = nullptr;
        for (int frame = 0; frame < 120 && !(b = Jigsaw()); ++frame) {
            if (const Object* label = Named("BuildProgress")) {
                const std::string text = label->GetComponent<Label>()->text;
                if (shown.empty() || shown.back() != text) shown.push_back(text);
            }
            // The device turns and the window shrinks while the pieces are being cut.
            if (frame == 1) Run("screen 720 1280");
            if (frame == 2) Run("screen 300 200");
            Run(frame == 3 ? "screen 1280 720" : "frames 1");
        }
        ASSERT_NE(b, nullptr);
        Run("frames 1");
        EXPECT_EQ(Named("BuildProgress"), nullptr) << "shown after the build";
        const int pages = b->captureLayout.Count();
        if (pages == 1) {
            EXPECT_TRUE(shown.empty()) << shown.front();
        } else {
            // From the first page's drawing on, a step a page.
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), "Cutting the pieces... 0%");
            EXPECT_GE(int(shown.size()), pages);
            EXPECT_NE(shown.back(), "Cutting the pieces... 0%");
        }
        EXPECT_EQ(b->camDraw->drawCount, uint64_t(pages)) << "each page drawn once";
        ExpectCaptureTiles(*b);
        std::set<int> seen;
        for (const Ref<CellGroup>& g : b->groups)
            for (const Ref<Cell>& c : g->cells)
                seen.insert(c->data->posX + c->data->posY * pieces);
        EXPECT_EQ(seen.size(), size_t(pieces * pieces));
    }
}

// A build that cannot have the memory it needs says so and goes back to the game menu; a game
// that was kept is still there to continue.
TEST_F(BigBoardTest, ABuildRefusedItsMemoryGoesBackToTheGameMenuAndLosesNothing) {
    StartJigsaw(5);
    if (HasFatalFailure()) return;
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    SolverStroke(*b);
    ASSERT_NE(Kept(), "");
    const std::string name = Kept(), kept = storage->files[name];

    BoardSetup::captureBudget = 1;
    GameHost::StartGame(19);
    Run("frames 2\nclick Btn_Play\nframes 3\nclick Btn_Continue\nframes 20\n"
        "click Game_0/Btn_Resume\nframes 30");
    EXPECT_EQ(Jigsaw(), nullptr);
    EXPECT_NE(Named("Win_GameMenu"), nullptr);
    EXPECT_EQ(Named("Win_Board"), nullptr);
    ASSERT_NE(Named("Notice"), nullptr);
    bool logged = false;
    for (const std::string& line : Log::Lines())
        logged = logged || line.find("was not built") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(storage->files[name], kept);

    // With the memory back, the kept game continues.
    BoardSetup::captureBudget = kBudget;
    Run("click Btn_Back\nframes 20\n" + std::string(kContinue));
    EXPECT_NE(Jigsaw(), nullptr);
}

// A photo with fewer pixels than a count has pieces is refused for that count, with a line on the
// game menu that names the largest count it makes; at that count it plays.
TEST_F(BigBoardTest, APictureTooSmallForTheCountIsRefusedOnTheGameMenu) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessera-big-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    const std::string dataBefore = Assets::DataDir();
    Assets::SetDataDir((dir / "data").string());
    const std::string photo = (dir / "tiny.png").string();
    ASSERT_TRUE(WritePicture(photo, 64, 48, [](int x, int y) {
        return 0xff000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x40u;
    }));
    GameHost::StartGame(20);
    if (HasFatalFailure()) return;
    Run("frames 2\nclick Btn_Play\nframes 3\ndrop " + photo +
        "\nframes 2\nclick Btn_Jigsaw\nframes 3\n" + ChooseCount(50) +
        "click Btn_NextPage\nframes 2\nclick Thumb_my_tiny\nframes 5");
    EXPECT_EQ(Jigsaw(), nullptr);
    EXPECT_NE(Named("Win_GameMenu"), nullptr);
    Object* notice = Named("Notice");
    ASSERT_NE(notice, nullptr);
    const Label* line = notice->GetComponentInChildren<Label>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "This picture is too small for 50 x 50 pieces: at most 48 across");

    Run("click Btn_Minus\nclick Thumb_my_tiny\nwait 0.5");
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sizeBoardX, 45);
    Assets::SetDataDir(dataBefore);
    std::filesystem::remove_all(dir);
}

// A kept 50 x 50 game whose photo was replaced by one of another size and shape comes back on the
// new picture: every piece there once, the placed ones in their (new) places, nothing lost.
TEST_F(BigBoardTest, AKeptGameWhosePictureChangedSizeContinuesOnTheNewPicture) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tessera-big-changed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string dataBefore = Assets::DataDir();
    auto photo = [&](const std::string& folder, int w, int h) {
        std::filesystem::create_directories(dir / folder / "pictures");
        return WritePicture((dir / folder / "pictures" / "photo.png").string(), w, h,
                            [](int x, int y) {
                                return 0xff000000u | uint32_t(x & 0xff) << 16 |
                                       uint32_t(y & 0xff) << 8 | uint32_t((x ^ y) & 0xff);
                            });
    };
    ASSERT_TRUE(photo("first", 640, 480));
    ASSERT_TRUE(photo("second", 300, 600));
    Assets::SetDataDir((dir / "first").string());
    GameHost::StartGame(23);
    if (HasFatalFailure()) return;
    Run("frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n" + ChooseCount(50) +
        "click Btn_NextPage\nframes 2\nclick Thumb_my_photo\nwait 0.5");
    Board_Puzzle* b = Jigsaw();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->sizeBoardX, 50);
    const float widthBefore = b->pictBack->localScale.x;
    for (int i = 0; i < 2; ++i)
        SolverStroke(*b);
    int placedBefore = 0;
    for (const BoardBase::GroupState& g : b->GroupStates())
        placedBefore += g.setted && !g.pieces.empty();
    ASSERT_GT(placedBefore, 0);

    Assets::SetDataDir((dir / "second").string());
    GameHost::StartGame(24);
    Run(std::string("frames 2\nclick Btn_Play\nframes 3\n") + kContinue);
    b = Jigsaw();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sizeBoardX, 50);
    EXPECT_NE(b->pictBack->localScale.x, widthBefore) << "the new picture's own shape";
    std::set<int> seen;
    int placed = 0;
    for (const Ref<CellGroup>& g : b->groups)
        for (const Ref<Cell>& c : g->cells) {
            seen.insert(c->data->posX + c->data->posY * 50);
            if (g->setted) {
                ++placed;
                EXPECT_EQ(c->curPos, c->rightPos);
            }
        }
    EXPECT_EQ(seen.size(), 2500u);
    EXPECT_EQ(placed, placedBefore);
    for (const std::string& line : Log::Lines())
        EXPECT_EQ(line.find("Saved game"), std::string::npos) << line;
    Assets::SetDataDir(dataBefore);
    std::filesystem::remove_all(dir);
}

// The board being built, playing or not yet.
Board_Puzzle* AnyJigsaw() {
    for (Scene* sc : Engine::Scenes())
        for (size_t i = 0; i < sc->RootCount(); ++i)
            for (Board_Puzzle* b : sc->Root(i)->GetComponentsInChildren<Board_Puzzle>())
                return b;
    return nullptr;
}

// The board plays on as a fresh deal: every piece there once, each on the table, the table shown
// whole, the capture's tiles fitting; and a stroke of the solver carries a piece to its place.
void ExpectPlaysOn(BigBoardTest& t, Board_Puzzle& b, int pieces) {
    std::set<int> seen;
    int off = 0;
    const Rect table = PlayView::Main()->table;
    for (const Ref<CellGroup>& g : b.groups) {
        ASSERT_EQ(g->cells.size(), 1u);
        seen.insert(g->cells.front()->data->posX + g->cells.front()->data->posY * pieces);
        const Rect r = b.Bounds(*g);
        off += !(r.xMin() >= table.xMin() && r.xMax() <= table.xMax() && r.yMin() >= table.yMin() &&
                 r.yMax() <= table.yMax());
    }
    EXPECT_EQ(seen.size(), size_t(pieces * pieces));
    EXPECT_EQ(off, 0) << "pieces off the table";
    const Rect seenWorld = PlayView::VisibleWorld();
    const float slack = 1e-3f * table.width;
    EXPECT_TRUE(
        seenWorld.xMin() <= table.xMin() + slack && seenWorld.xMax() >= table.xMax() - slack &&
        seenWorld.yMin() <= table.yMin() + slack && seenWorld.yMax() >= table.yMax() - slack)
        << "the table is not shown whole";
    ExpectCaptureTiles(b);
    const int placed = b.PiecesPlaced();
    t.SolverStroke(b);
    EXPECT_EQ(b.PiecesPlaced(), placed + 1) << "a piece carried to its place did not stay there";
}

// A 50 x 50 board on a window far smaller than its pieces want builds, shows its table whole and
// plays.
TEST_F(BigBoardTest, ALargeJigsawOnATinyWindowBuildsAndPlays) {
    for (auto [w, h] : {std::pair{320, 240}, std::pair{300, 200}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        storage->files.clear(); // no game under way to ask about
        StartJigsaw(50, w, h);
        if (HasFatalFailure()) return;
        Board_Puzzle* b = Jigsaw();
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->sizeBoardX, 50);
        ExpectPlaysOn(*this, *b, 50);
    }
}

// The device turned from landscape to portrait while the board's capture is being made, and just
// after it is done: the board is laid out for the new shape and plays on.
TEST_F(BigBoardTest, ALargeJigsawTurnedDuringItsBuildPlaysOn) {
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "turned right after the build" : "turned during the build");
        storage->files.clear();
        ToGameMenu(1280, 720);
        if (HasFatalFailure()) return;
        Run(ChooseCount(50) + "click Thumb_jigsaw_lake\nframes 1");
        Board_Puzzle* b = AnyJigsaw();
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->Playing()) << "the capture was read back before the turn";
        // Drawn but not yet read back: the turn falls between the two.
        ASSERT_GT(b->camDraw->drawCount, 0u) << "the capture is not drawn yet";
        for (int i = 0; built && !b->Playing() && i < 120; ++i)
            Run("frames 1");
        ASSERT_EQ(b->Playing(), built);
        Run("screen 720 1280\nframes 1");
        if (!built) Run("wait 0.5");
        ASSERT_EQ(Jigsaw(), b);
        EXPECT_TRUE(b->Portrait());
        ExpectPlaysOn(*this, *b, 50);
    }
}

} // namespace
} // namespace tess::testing

namespace tess::testing {
namespace {

std::vector<std::string> g_fetchAsked;

bool RecordingFetcher(const std::string& relative, const std::string&) {
    g_fetchAsked.push_back(relative);
    return true;
}

uint64_t PixelHash(const Texture& t) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            h = (h ^ t.GetPixel(x, y)) * 1099511628211ull;
    return h;
}

// An assets folder as the browser's first download has it: everything but the built-in
// pictures' larger copies (links to the source tree's files).
std::filesystem::path FolderWithoutLargeCopies() {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tessera-nolarge-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path src(TESSERA_SOURCE_ASSETS);
    for (const fs::directory_entry& e : fs::directory_iterator(src)) {
        if (e.path().filename() != "pictures") {
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
            continue;
        }
        fs::create_directories(dir / "pictures");
        for (const fs::directory_entry& p : fs::directory_iterator(e.path()))
            if (p.is_regular_file())
                fs::create_symlink(p.path(), dir / "pictures" / p.path().filename());
    }
    return dir;
}

// A board whose finer picture's file is not in the assets folder waits for its fetch, saying so
// on screen while it takes long, then builds with the file; a fetch that fails builds with the
// picture it has and one log line. Either way it plays.
TEST_F(BigBoardTest, AFinerPictureNotHereYetIsFetchedWhileTheWaitShowsOrGoneWithout) {
    namespace fs = std::filesystem;
    const fs::path dir = FolderWithoutLargeCopies();
    const std::string file = "pictures/large/jigsaw_lake.jpg";
    std::map<bool, uint64_t> picture; // by whether the file came
    for (const bool arrives : {false, true}) {
        SCOPED_TRACE(arrives ? "the file comes" : "the fetch fails");
        GameHost::StartGame(17);
        if (HasFatalFailure()) return;
        // The catalogue's pictures are found in the folder when the game menu lists them.
        Assets::SetDir(dir.string());
        Run("frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n");
        AssetFetch::Reset();
        AssetFetch::SetFetcher(RecordingFetcher);
        g_fetchAsked.clear();
        Log::Clear();
        Run(ChooseCount(10) + "click Thumb_jigsaw_lake\nwait 0.5\n");
        EXPECT_EQ(Jigsaw(), nullptr) << "built before its picture came";
        ASSERT_EQ(g_fetchAsked, std::vector<std::string>{file});
        const auto wait = [&]() -> std::string {
            const Object* node = Named("BuildProgress");
            const Label* line = node ? node->GetComponent<Label>() : nullptr;
            return line ? line->text : std::string();
        };
        EXPECT_NE(wait().find("Fetching the picture"), std::string::npos)
            << "a wait of half a second is shown: " << wait();
        AssetFetch::Progressed(file, 0.5f);
        Run("frames 2");
        EXPECT_NE(wait().find("50%"), std::string::npos) << wait();

        if (arrives) {
            fs::create_directories((dir / file).parent_path());
            fs::copy_file(fs::path(TESSERA_SOURCE_ASSETS) / file, dir / file);
        }
        AssetFetch::Finished(file, arrives, "the server answered 404");
        Run("wait 0.5");
        Board_Puzzle* b = Jigsaw();
        ASSERT_NE(b, nullptr) << "the board plays once the fetch has ended";
        EXPECT_GT(b->texelScale, 1);
        EXPECT_EQ(wait().find("Fetching"), std::string::npos) << "the wait's line is gone";
        int lines = 0;
        for (const std::string& l : Log::Lines())
            lines += l.find("could not be fetched") != std::string::npos;
        EXPECT_EQ(lines, arrives ? 0 : 1);
        const auto* quad = b->pictOver->GetComponent<QuadRenderer>();
        ASSERT_TRUE(quad && quad->material && quad->material->mainTexture());
        picture[arrives] = PixelHash(*quad->material->mainTexture());
        SolverStroke(*b);
        if (HasFatalFailure()) return;

        // Once here, the next board asks for nothing and waits for nothing.
        Run("click Btn_Menu\nframes 10\nclick Btn_Restart\nwait 0.5");
        EXPECT_EQ(g_fetchAsked.size(), 1u);
        if (arrives) {
            EXPECT_NE(Jigsaw(), nullptr);
        }
    }
    EXPECT_NE(picture[true], picture[false]) << "the fetched file's detail is in the picture";
    AssetFetch::Reset();
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    fs::remove_all(dir);
}

} // namespace
} // namespace tess::testing
