// Whole-game figures: start-up to the first drawn main-menu frame, one frame of play on an
// 18 x 18 board of each kind (update and draw in the headless front end), and the board build of
// each kind at 18 x 18 (from the board start to playable, the capture's 0.1 s wait excluded).
#include <benchmark/benchmark.h>

#include <chrono>

#include "Scenario.h"
#include "content/Registry.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "platform/AdSdk.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Ui.h"

using namespace tess;

namespace {

FrontEnd& Front() {
    static std::unique_ptr<FrontEnd> front = [] {
        std::string error;
        Assets::SetDir(TESSERA_SOURCE_ASSETS);
        InstallBackendServices(error);
        auto f = FrontEnd::CreateHeadless(1280, 720, error);
        Screen::dpi = 160;
        UI::Install();
        ads::Install();
        content::RegisterAll();
        return f;
    }();
    return *front;
}

void Step(bool draw) {
    Engine::Frame(1.0f / 60.0f);
    Renderer::RenderOffscreen();
    Input::EndFrame();
    if (draw) {
        DrawList list;
        Renderer::BuildScreen(list);
        Front().Draw(list);
    }
}

Object* FindWindow(const char* name) {
    for (Scene* s : Engine::Scenes())
        if (Object* o = s->FindPath(std::string("Canvas/UIRoot/") + name)) return o;
    return nullptr;
}

// The game scene with a board of the kind in play, its capture done.
void StartBoard(int kindId, int pieces) {
    Engine::Reset();
    Engine::LoadSceneNow("Firstone");
    Step(false);
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{kindId}});
    Game::piecesX = Game::piecesY = pieces;
    Texture* picture = Content::currentGame->images.front();
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{picture});
}

void BM_StartupToFirstMainMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Front();
        Engine::Reset();
        Engine::LoadSceneNow("Start");
        Step(true);
        Engine::LoadScene("Firstone"); // what the play button does
        Step(true);
        while (!FindWindow("Win_MainMenu"))
            Step(true);
        Step(true); // the reveal
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_StartupToFirstMainMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BoardBuild18(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Front();
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        Engine::LoadSceneNow("Firstone");
        Step(false);
        EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{kind}});
        Game::piecesX = Game::piecesY = 18;
        Texture* picture = Content::currentGame->images.front();
        state.ResumeTiming();
        EventDispatcher::SendEvent(EventName::BoardStartGame, Args{picture});
        Step(false); // the capture camera draws the layout
        state.PauseTiming();
        // The 0.1 s wait passes without work worth measuring.
        for (int i = 0; i < 5; ++i) {
            Engine::Frame(1.0f / 60.0f);
            Input::EndFrame();
        }
        state.ResumeTiming();
        Step(false); // read-back, scatter or shuffle
    }
    state.SetLabel(kind == 1 ? "jigsaw" : kind == 2 ? "logic" : "mosaic");
}
BENCHMARK(BM_BoardBuild18)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_PlayFrame18(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Front();
    StartBoard(kind, 18);
    for (int i = 0; i < 30; ++i)
        Step(false);
    // A drag in progress: press on the middle of the screen and move a little every frame.
    Input::SetPointer(640, 360);
    Input::Press();
    float x = 640;
    for (auto _ : state) {
        x = x > 700 ? 600 : x + 1;
        Input::SetPointer(x, 360);
        Step(state.range(1) != 0);
    }
    Input::Release();
    Step(false);
    state.SetLabel(kind == 1 ? "jigsaw" : kind == 2 ? "logic" : "mosaic");
}
// Second argument: 1 = update and draw, 0 = update only.
void BM_DrawOnly18(benchmark::State& state) {
    Front();
    StartBoard(1, 18);
    for (int i = 0; i < 30; ++i)
        Step(false);
    DrawList list;
    Renderer::BuildScreen(list);
    for (auto _ : state)
        Front().Draw(list);
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_DrawOnly18)->Unit(benchmark::kMicrosecond);

void BM_BuildScreen18(benchmark::State& state) {
    Front();
    StartBoard(1, 18);
    for (int i = 0; i < 30; ++i)
        Step(false);
    DrawList list;
    for (auto _ : state)
        Renderer::BuildScreen(list);
}
BENCHMARK(BM_BuildScreen18)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PlayFrame18)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
