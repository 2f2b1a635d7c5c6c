// Whole-game figures, with the game reached as a player reaches it: the app started headless, the
// menus clicked through by pointer input, a thumbnail chosen. One frame of play is a drag on a
// real loose piece (update) plus the headless draw of the screen; the update and the draw are
// also given apart. The 50 x 50 board, which the menus do not offer, is built by the same code
// with the piece counts set before the thumbnail is clicked.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "GameApp.h"
#include "Scenario.h"
#include "boards/Board_Puzzle.h"
#include "flow/Game.h"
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

// The app, headless at 1280 x 720, on a jigsaw board of pieces x pieces that is ready for play.
std::unique_ptr<GameApp> AppOnJigsaw(int pieces,
                                     const std::string& dataDir = "/nonexistent/tessera-bench") {
    auto app = std::make_unique<GameApp>();
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Assets::SetDataDir(dataDir);
    Options o;
    o.headless = true;
    o.seed = 7;
    o.dt = 1.0f / 60.0f;
    if (app->Start(o)) throw std::runtime_error("the app did not start");
    std::string menus = "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n";
    for (int n = 2; n < std::min(pieces, 18); ++n)
        menus += "click Btn_Plus\n";
    Script(*app, menus + "frames 1\n");
    if (pieces > 18) Game::piecesX = Game::piecesY = pieces;
    Script(*app, "click Thumb_jigsaw_lake\nwait 0.5\n");
    return app;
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

void BM_PlayFrame(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    auto app = AppOnJigsaw(pieces);
    const Vec3 start = GrabLoosePiece(*app);
    double update = 0, draw = 0;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 60 pixels, so the piece keeps moving.
        step = (step + 1) % 120;
        const float dx = static_cast<float>(step < 60 ? step : 120 - step);
        Input::SetPointer(start.x + dx, start.y + dx * 0.5f);
        const auto t0 = Clock::now();
        app->RunFrame();
        const auto t1 = Clock::now();
        app->DrawScreen();
        const auto t2 = Clock::now();
        update += Ms(t0, t1);
        draw += Ms(t1, t2);
    }
    Input::Release();
    app->RunFrame();
    app->Stop(0);
    const double n = static_cast<double>(state.iterations());
    state.counters["update_ms"] = update / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["target_ms"] = pieces > 18 ? 4 : 2;
}
BENCHMARK(BM_PlayFrame)->Arg(18)->Arg(50)->Unit(benchmark::kMillisecond);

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
// put in the data folder through a temporary file and a rename. It runs inside a frame, so it is
// held against one frame's budget at 60 frames a second.
void BM_SaveGame(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("tessera-bench-save-" + std::to_string(::getpid())))
                                .string();
    auto app = AppOnJigsaw(static_cast<int>(state.range(0)), dir);
    SaveKeeper* keeper = nullptr;
    for (Scene* s : Engine::Scenes())
        for (size_t i = 0; i < s->RootCount() && !keeper; ++i)
            keeper = s->Root(i)->GetComponentInChildren<SaveKeeper>();
    if (!keeper || !keeper->SaveNow()) throw std::runtime_error("no game to save");
    for (auto _ : state)
        if (!keeper->SaveNow()) state.SkipWithError("the save failed");
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(dir + "/" + SaveFile::kName));
    state.counters["frame_budget_ms"] = 1000.0 / 60.0;
    app->Stop(0);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveGame)->Arg(18)->Unit(benchmark::kMillisecond);

} // namespace
