// The jigsaw board's build (capture included) against one plain textured fill of the same render
// target.
#include <benchmark/benchmark.h>

#include <chrono>

#include "boards/Board.h"
#include "boards/BoardSetup.h"
#include "boards/Board_Puzzle.h"
#include "content/Registry.h"
#include "pieces/Cell.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "util/Lib.h"

#include "flow/Game.h"

using namespace tess;

namespace {

Texture* Picture() {
    static Texture* t = [] {
        Texture* p = Texture::Create(480, 360, "bench");
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 480; ++x)
                p->SetPixel(x, y, 0xff000000u | uint32_t(x & 0xff) << 16 | uint32_t(y & 0xff) << 8);
        return p;
    }();
    return t;
}

void SetChoice(int pieces) {
    Game::piecesX = pieces;
    Game::piecesY = pieces;
    Game::image = Picture();
}

// A game-like scene: the main camera and a root for the board.
Object* FreshScene() {
    Engine::Reset();
    Input::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    content::RegisterBoardTemplates();
    Object* cam = Object::Create("Main Camera");
    cam->localPosition = Vec3(0, 0, -10);
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 340;
    c->isMain = true;
    return Object::Create("SceneRoot");
}

Board_Puzzle* StartBoard(Object* root) {
    auto* marker = Lib::AddObject<Board>(
        Engine::LoadTemplate("Store/Board_Puzzle")->GetComponent<Board>(), root);
    marker->object()->SendMessage("SetData");
    return marker->object()->GetComponent<Board_Puzzle>();
}

// Capture frame, render, read-back frame: the 0.1 s wait is skipped in game time.
void FinishCapture() {
    Engine::Frame(0.05f);
    Renderer::RenderOffscreen();
    Engine::Frame(0.06f);
}

// One plain textured quad filling a target of the given size, the yardstick of the build.
double PlainFillMs(int width, int height, int repeats) {
    RenderTarget target(width, height);
    Object* camObj = Object::Create("Cam");
    camObj->localPosition = Vec3(0, 0, -10);
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = static_cast<float>(height) / 2;
    cam->target = &target;
    Material mat(PlainTexturedShader(), "fill");
    mat.SetMainTexture(Picture());
    Object* quad = Object::Create("Quad");
    quad->localScale = Vec3(static_cast<float>(width), static_cast<float>(height), 1);
    quad->AddComponent<QuadRenderer>()->material = &mat;
    Renderer::RenderCamera(*cam);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        Renderer::RenderCamera(*cam);
        benchmark::DoNotOptimize(target.Data());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Engine::DestroyImmediate(camObj);
    Engine::DestroyImmediate(quad);
    return ms / repeats;
}

// The build from "SetData" to playable (the capture included, its 0.1 s wait skipped), and in the
// same run one plain fill of the capture's own target.
void BM_BoardBuild18x18(benchmark::State& state) {
    Object* root = FreshScene();
    SetChoice(18);
    Engine::LoadTemplate("Store/Board_Puzzle");
    int width = 0, height = 0;
    double build = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Board_Puzzle* b = StartBoard(root);
        FinishCapture();
        build += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        benchmark::DoNotOptimize(b->texPuzzle);
        state.PauseTiming();
        width = b->rTex->width();
        height = b->rTex->height();
        Lib::RemoveObjects(root);
        Engine::Frame(0.016f);
        state.ResumeTiming();
    }
    const double fill = PlainFillMs(width, height, 20);
    state.counters["fill_ms"] = fill;
    state.counters["build_per_fill"] = build / static_cast<double>(state.iterations()) / fill;
    state.counters["target_per_fill"] = 2;
    Engine::Reset();
}
BENCHMARK(BM_BoardBuild18x18)->Unit(benchmark::kMillisecond);

} // namespace
