// Whole-game figures, with the game reached as a player reaches it: the app started (headless, or
// in a window when a display is there), the menus clicked through by pointer input, the piece
// count stepped up with the game menu's "+", a thumbnail chosen. One frame of play is a drag on a
// real loose piece: the frame's update and the drawing of the screen (headless: by the headless
// drawer; window: drawn and presented by the window's own drawer). Each figure is printed beside
// the 18 x 18 one of the same run and beside its aim.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameApp.h"
#include "Scenario.h"
#include "boards/Board_Puzzle.h"
#include "boards/PlayView.h"
#include "flow/Game.h"
#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "save/SaveFile.h"
#include "save/SaveKeeper.h"

using namespace tess;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void Script(GameApp& app, const std::string& text) {
    std::string error;
    auto s = ParseScenario(text, "bench", error);
    if (!s || !RunScenario(*s, app, error)) throw std::runtime_error(error);
}

Board_Puzzle* FindJigsaw() {
    for (Scene* s : Engine::Scenes())
        for (size_t i = 0; i < s->RootCount(); ++i)
            if (auto* b = s->Root(i)->GetComponentInChildren<Board_Puzzle>()) return b;
    return nullptr;
}

// An empty data folder for each app, so that no run meets what an earlier one kept (a game under
// way, a remembered count, thumbnails); all of them go when the bench ends.
std::string FreshDataDir() {
    struct Folders {
        std::vector<std::string> made;
        ~Folders() {
            for (const std::string& d : made)
                std::filesystem::remove_all(d);
        }
    };
    static Folders folders;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary data folder");
    folders.made.push_back(pattern);
    return pattern;
}

bool HaveDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    // A player's process starts the window system once. This one opens a window for every
    // measurement, and SDL's X11 video leaks a connection at every stop and start (the X server
    // refuses new ones after a few dozen), so the bench holds it started for the whole run.
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return started;
}

// The app at 1280 x 720 on the game menu of the jigsaw, its count stepped with "+" and "-" to
// pieces x pieces.
std::unique_ptr<GameApp> AppOnGameMenu(int pieces, bool window,
                                       const std::string& dataDir = FreshDataDir()) {
    auto app = std::make_unique<GameApp>();
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Assets::SetDataDir(dataDir);
    Options o;
    o.headless = !window;
    o.seed = 7;
    o.dt = 1.0f / 60.0f;
    if (app->Start(o)) throw std::runtime_error("the app did not start");
    Script(*app, "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n");
    for (int clicks = 0; clicks < 60 && Game::piecesX != pieces; ++clicks)
        Script(*app, Game::piecesX < pieces ? "click Btn_Plus\n" : "click Btn_Minus\n");
    if (Game::piecesX != pieces || Game::piecesY != pieces)
        throw std::runtime_error("the game menu does not offer " + std::to_string(pieces));
    Script(*app, "frames 1\n");
    return app;
}

// The same, on a board of that count ready for play.
std::unique_ptr<GameApp> AppOnJigsaw(int pieces, bool window = false,
                                     const std::string& dataDir = FreshDataDir()) {
    auto app = AppOnGameMenu(pieces, window, dataDir);
    Script(*app, "click Thumb_jigsaw_lake\nwait 0.5\n");
    if (!FindJigsaw()) throw std::runtime_error("no jigsaw board");
    return app;
}

// Figures of the 18 x 18 board by benchmark and front end, so that the larger boards' figures are
// printed beside the one of the same run.
std::map<std::string, double>& At18() {
    static std::map<std::string, double> figures;
    return figures;
}

// Presses on the frontmost loose piece; returns its screen point.
Vec3 GrabLoosePiece(GameApp& app) {
    Board_Puzzle* b = FindJigsaw();
    const Camera* cam = Camera::main();
    if (!b || !cam) throw std::runtime_error("no jigsaw board");
    const CellGroup& g = *b->groups.back();
    const Vec3 p = cam->WorldToScreen(g.cells.front()->object()->WorldPosition());
    Input::SetPointer(p.x, p.y);
    Input::Press();
    app.RunFrame();
    if (!b->curGroup) throw std::runtime_error("the press took no piece");
    return p;
}

// Runs frame (returning its milliseconds) once per iteration of state, or frames times without
// one; returns how many frames ran.
template <typename Frame> int RunFrames(Frame& frame, int frames, benchmark::State* state) {
    if (!state) {
        for (int i = 0; i < frames; ++i)
            frame();
        return frames;
    }
    for (auto _ : *state)
        state->SetIterationTime(frame() / 1000);
    return static_cast<int>(state->iterations());
}

// Milliseconds of one frame of a drag (update and draw together), the mean of frames frames, on a
// board of pieces x pieces in the front end given.
double DragFrameMs(int pieces, bool window, int frames, benchmark::State* state) {
    auto app = AppOnJigsaw(pieces, window);
    const Vec3 start = GrabLoosePiece(*app);
    double total = 0;
    int step = 0;
    auto frame = [&] {
        // Back and forth over 60 pixels, so the piece keeps moving.
        step = (step + 1) % 120;
        const float dx = static_cast<float>(step < 60 ? step : 120 - step);
        Input::SetPointer(start.x + dx, start.y + dx * 0.5f);
        const auto t0 = Clock::now();
        app->RunFrame(); // the window draws and presents here
        if (!window) app->DrawScreen();
        const double ms = Ms(t0, Clock::now());
        total += ms;
        return ms;
    };
    frames = RunFrames(frame, frames, state);
    Input::Release();
    app->RunFrame();
    app->Stop(0);
    return total / frames;
}

// The body of a frame benchmark: the frame of pieces x pieces (range 0), headless or in a window
// (range 1), printed beside the 18 x 18 figure of the same run under key, and beside aim if any.
void FrameBench(benchmark::State& state, const std::string& what,
                double (*frameMs)(int, bool, int, benchmark::State*), int at18Frames, double aim) {
    const int pieces = static_cast<int>(state.range(0));
    const bool window = state.range(1) != 0;
    if (window && !HaveDisplay()) {
        state.SkipWithError("no display: the window's frame is not measured");
        for (auto _ : state) {
        }
        return;
    }
    const std::string key = what + (window ? " window" : " headless");
    const double ms = frameMs(pieces, window, 0, &state);
    if (pieces == 18) At18()[key] = ms;
    if (!At18().count(key)) At18()[key] = frameMs(18, window, at18Frames, nullptr);
    state.counters["frame_ms"] = ms;
    state.counters["at18_ms"] = At18()[key];
    if (aim > 0) state.counters["aim_ms"] = aim;
    state.SetLabel(window ? "window" : "headless");
}

// A frame of play while dragging a group, headless (arg 0) or in a window (arg 1).
void BM_PlayFrame(benchmark::State& state) {
    FrameBench(state, "frame", DragFrameMs, 300, state.range(0) > 18 ? 4 : 2);
}
BENCHMARK(BM_PlayFrame)
    ->ArgsProduct({{18, 3, 30, 50}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Milliseconds of one frame of a pan at the closest zoom (the capture enlarged on every piece on
// screen, the whole screen drawn anew each frame), the mean of frames frames.
double PanMs(int pieces, bool window, int frames, benchmark::State* state, bool closest) {
    auto app = AppOnJigsaw(pieces, window);
    if (closest) Script(*app, "wheel 360 305 40\nframes 2\n"); // over loose pieces
    PlayView* view = PlayView::Main();
    if (!view) throw std::runtime_error("no view of the table");
    double total = 0;
    int step = 0;
    auto frame = [&] {
        // Back and forth, 6 pixels a frame.
        step = (step + 1) % 40;
        if (closest)
            view->PanBy(Vec3(step < 20 ? 6.0f : -6.0f, step < 20 ? 3.0f : -3.0f, 0));
        else // the whole view pans nowhere: a small zoom step in, then back
            view->ZoomBy(step % 2 ? 1.02f : 1 / 1.02f);
        const auto t0 = Clock::now();
        app->RunFrame();
        if (!window) app->DrawScreen();
        const double ms = Ms(t0, Clock::now());
        total += ms;
        return ms;
    };
    frames = RunFrames(frame, frames, state);
    app->Stop(0);
    return total / frames;
}

double ClosestPanMs(int pieces, bool window, int frames, benchmark::State* state) {
    return PanMs(pieces, window, frames, state, true);
}

// A frame of a small zoom step at the whole table (every piece's copy shrunk, the whole screen
// drawn anew).
double WholeZoomMs(int pieces, bool window, int frames, benchmark::State* state) {
    return PanMs(pieces, window, frames, state, false);
}

// A frame of a pan at the closest zoom, headless (arg 0) or in a window (arg 1).
void BM_PanFrameClosest(benchmark::State& state) {
    FrameBench(state, "closest pan", ClosestPanMs, 100, 0);
}
BENCHMARK(BM_PanFrameClosest)
    ->ArgsProduct({{18, 50}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A frame of a zoom step at the whole table, headless (arg 0) or in a window (arg 1).
void BM_ZoomFrameWhole(benchmark::State& state) {
    FrameBench(state, "whole zoom", WholeZoomMs, 100, 0);
}
BENCHMARK(BM_ZoomFrameWhole)
    ->ArgsProduct({{18, 50}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Milliseconds from the press on the picture in the game menu to the first frame of play drawn
// (the capture's short wait passes in game time at the fixed frame time, so it costs only its
// frames).
double BuildMs(int pieces, bool window, double* captureDraws = nullptr,
               double* capturePages = nullptr) {
    auto app = AppOnGameMenu(pieces, window);
    const auto t0 = Clock::now();
    Script(*app, "click Thumb_jigsaw_lake\n");
    Board_Puzzle* b = nullptr;
    for (int i = 0; i < 600 && !(b && b->Playing()); ++i) {
        app->RunFrame();
        b = FindJigsaw();
    }
    if (!window) app->DrawScreen();
    const double ms = Ms(t0, Clock::now());
    if (!b || !b->Playing()) throw std::runtime_error("the board did not start");
    if (captureDraws) *captureDraws = static_cast<double>(b->camDraw->drawCount);
    if (capturePages) *capturePages = static_cast<double>(b->captureLayout.Count());
    app->Stop(0);
    return ms;
}

// Building a board, headless (arg 0) or in a window (arg 1).
void BM_BoardBuild(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    const bool window = state.range(1) != 0;
    if (window && !HaveDisplay()) {
        state.SkipWithError("no display: the window's build is not measured");
        for (auto _ : state) {
        }
        return;
    }
    const std::string key = window ? "build window" : "build headless";
    double total = 0, draws = 0, pages = 0;
    for (auto _ : state) {
        const double ms = BuildMs(pieces, window, &draws, &pages);
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    const double ms = total / static_cast<double>(state.iterations());
    if (pieces == 18) At18()[key] = ms;
    if (!At18().count(key)) At18()[key] = BuildMs(18, window);
    state.counters["build_ms"] = ms;
    // The capture is drawn page by page, each page once: draws equal to pages is the aim.
    state.counters["capture_draws"] = draws;
    state.counters["capture_pages"] = pages;
    state.counters["at18_ms"] = At18()[key];
    state.counters["aim_ms"] = 1000;
    state.SetLabel(window ? "window" : "headless");
}
BENCHMARK(BM_BoardBuild)
    ->ArgsProduct({{18, 3, 30, 50}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Microseconds of the join test of a release at its worst, timed alone: a group of half the
// pieces (the left half of the picture; allButOne: every piece but one) let go far from anything,
// so no join is found and every candidate is looked at. With a state, one test per iteration;
// else the mean of repeats.
double JoinUs(int pieces, bool allButOne, int repeats, benchmark::State* state, size_t* group) {
    auto app = AppOnJigsaw(pieces);
    Board_Puzzle* b = FindJigsaw();
    CellGroup* big = nullptr;
    for (auto& g : b->groups) {
        Cell& c = *g->cells.front();
        const bool inBig = allButOne ? !(c.data->posX == pieces - 1 && c.data->posY == pieces - 1)
                                     : c.data->posX < pieces / 2;
        if (!inBig) continue;
        if (!big) {
            big = g.Get();
            continue;
        }
        std::vector<Ref<Cell>> moved = g->cells;
        g->cells.clear();
        g->setted = true;
        big->AddCells(moved);
    }
    for (auto& c : big->cells)
        c->object()->localPosition = c->rightPos - big->cells.front()->rightPos;
    big->object()->localPosition = Vec3(5000, 3000, big->object()->localPosition.z);
    big->UpdateCellPos();
    if (group) *group = big->cells.size();
    double total = 0;
    const auto test = [&] {
        Vec3 link;
        const auto t0 = Clock::now();
        CellGroup* found = b->FindJoin(*big, link);
        const double us = Ms(t0, Clock::now()) * 1000;
        benchmark::DoNotOptimize(found);
        if (found) throw std::runtime_error("a join was found far from anything");
        total += us;
        return us;
    };
    if (state) {
        for (auto _ : *state)
            state->SetIterationTime(test() / 1e6);
        repeats = static_cast<int>(state->iterations());
    } else {
        for (int i = 0; i < repeats; ++i)
            test();
    }
    app->Stop(0);
    return total / repeats;
}

void BM_JoinTest(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    const bool allButOne = state.range(1) != 0;
    const std::string key = allButOne ? "join all but one" : "join half";
    size_t group = 0;
    const double us = JoinUs(pieces, allButOne, 0, &state, &group);
    if (pieces == 18) At18()[key] = us;
    if (!At18().count(key)) At18()[key] = JoinUs(18, allButOne, 2000, nullptr, nullptr);
    state.counters["join_us"] = us;
    state.counters["at18_us"] = At18()[key];
    state.counters["group"] = static_cast<double>(group);
    state.counters["aim_us"] = 50;
}
BENCHMARK(BM_JoinTest)
    ->ArgsProduct({{18, 3, 30, 50}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The press on a piece: the pick among every collider and the raise of its group over the rest.
void BM_PressOnPiece(benchmark::State& state) {
    auto app = AppOnJigsaw(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GrabLoosePiece(*app);
        state.PauseTiming();
        Input::Release();
        app->RunFrame();
        state.ResumeTiming();
    }
    app->Stop(0);
}
BENCHMARK(BM_PressOnPiece)->Arg(18)->Arg(50)->Unit(benchmark::kMicrosecond);

// Keeping the game in play, as after every move: the board's state taken, written as JSON and
// put in the data folder through a temporary file, a disk sync and a rename. It runs inside a
// frame, so it is held against one frame's budget at 60 frames a second as well as its aim.
// Milliseconds of one save (with a state, one per iteration; else the mean of repeats).
double SaveMs(int pieces, int repeats, benchmark::State* state, double* bytes) {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("tessera-bench-save-" + std::to_string(::getpid())))
                                .string();
    auto app = AppOnJigsaw(pieces, false, dir);
    SaveKeeper* keeper = nullptr;
    for (Scene* s : Engine::Scenes())
        for (size_t i = 0; i < s->RootCount() && !keeper; ++i)
            keeper = s->Root(i)->GetComponentInChildren<SaveKeeper>();
    if (!keeper || !keeper->SaveNow()) throw std::runtime_error("no game to save");
    double total = 0;
    const auto save = [&] {
        const auto t0 = Clock::now();
        if (!keeper->SaveNow()) throw std::runtime_error("the save failed");
        const double ms = Ms(t0, Clock::now());
        total += ms;
        return ms;
    };
    if (state) {
        for (auto _ : *state)
            state->SetIterationTime(save() / 1000);
        repeats = static_cast<int>(state->iterations());
    } else {
        for (int i = 0; i < repeats; ++i)
            save();
    }
    if (bytes) { // the largest file the save keeps in the data folder
        uintmax_t largest = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".json" &&
                e.path().filename() != "settings.json")
                largest = std::max(largest, e.file_size());
        *bytes = static_cast<double>(largest);
    }
    app->Stop(0);
    std::filesystem::remove_all(dir);
    return total / repeats;
}

void BM_SaveGame(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    double bytes = 0;
    const double ms = SaveMs(pieces, 0, &state, &bytes);
    if (pieces == 18) At18()["save"] = ms;
    if (!At18().count("save")) At18()["save"] = SaveMs(18, 100, nullptr, nullptr);
    state.counters["save_ms"] = ms;
    state.counters["at18_ms"] = At18()["save"];
    state.counters["bytes"] = bytes;
    state.counters["aim_ms"] = 10;
    state.counters["frame_budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_SaveGame)
    ->Arg(18)
    ->Arg(3)
    ->Arg(30)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
