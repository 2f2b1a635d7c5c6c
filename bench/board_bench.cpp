// Jigsaw board costs: the build (capture included) against one plain textured fill of the same
// render target, one play frame on a full board, and the join search of a big group.
#include <benchmark/benchmark.h>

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

void BM_BoardBuild18x18(benchmark::State& state) {
    Object* root = FreshScene();
    SetChoice(18);
    Engine::LoadTemplate("Store/Board_Puzzle");
    for (auto _ : state) {
        Board_Puzzle* b = StartBoard(root);
        FinishCapture();
        benchmark::DoNotOptimize(b->texPuzzle);
        state.PauseTiming();
        Lib::RemoveObjects(root);
        Engine::Frame(0.016f);
        state.ResumeTiming();
    }
    Engine::Reset();
}
BENCHMARK(BM_BoardBuild18x18)->Unit(benchmark::kMillisecond);

// The yardstick: one plain textured quad filling the same 960 x 720 target.
void BM_PlainFillOfCaptureTarget(benchmark::State& state) {
    FreshScene();
    RenderTarget target(960, 720);
    Object* camObj = Object::Create("Cam");
    camObj->localPosition = Vec3(0, 0, -10);
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 360;
    cam->target = &target;
    Material mat(PlainTexturedShader(), "fill");
    mat.SetMainTexture(Picture());
    Object* quad = Object::Create("Quad");
    quad->localScale = Vec3(960, 720, 1);
    quad->AddComponent<QuadRenderer>()->material = &mat;
    for (auto _ : state) {
        Renderer::RenderCamera(*cam);
        benchmark::DoNotOptimize(target.Data());
    }
    Engine::Reset();
}
BENCHMARK(BM_PlainFillOfCaptureTarget)->Unit(benchmark::kMillisecond);

// A press on the frontmost piece: the pick among 324 colliders and the raise over 323 groups.
void BM_PlayFramePress324(benchmark::State& state) {
    Object* root = FreshScene();
    SetChoice(18);
    Board_Puzzle* b = StartBoard(root);
    FinishCapture();
    const Camera* cam = Camera::main();
    for (auto _ : state) {
        const CellGroup& front = *b->groups.back();
        const Vec3 p = cam->WorldToScreen(front.cells.front()->object()->WorldPosition());
        Input::SetPointer(p.x + 1, p.y + 1);
        Input::Press();
        Engine::Frame(1 / 60.0f);
        Input::EndFrame();
        state.PauseTiming();
        Input::Release();
        b->groups.back()->object()->localPosition.x = 5000; // no snap, no join
        Engine::Frame(1 / 60.0f);
        Input::EndFrame();
        state.ResumeTiming();
    }
    Engine::Reset();
}
BENCHMARK(BM_PlayFramePress324)->Unit(benchmark::kMicrosecond);

// Release of a 162-piece group (the left half of the picture) where nothing fits: every pair of
// its pieces with the other 162 is looked at.
void BM_JoinSearch162(benchmark::State& state) {
    Object* root = FreshScene();
    SetChoice(18);
    Board_Puzzle* b = StartBoard(root);
    FinishCapture();
    CellGroup* big = nullptr;
    for (auto& g : b->groups) {
        Cell& c = *g->cells.front();
        if (c.data->posX >= 9) continue;
        if (!big) {
            big = g.Get();
            continue;
        }
        std::vector<Ref<Cell>> moved = g->cells;
        g->cells.clear();
        g->setted = true;
        big->AddCells(moved);
    }
    // The group's first piece lies in the picture's top left corner of the scatter band.
    big->object()->localPosition = Vec3(0, 0, big->object()->localPosition.z);
    for (auto& c : big->cells)
        c->object()->localPosition = c->rightPos - big->cells.front()->rightPos;
    const Camera* cam = Camera::main();
    for (auto _ : state) {
        state.PauseTiming();
        big->object()->localPosition = Vec3(5000, 3000, big->object()->localPosition.z);
        const Vec3 p = cam->WorldToScreen(Vec3(0, 0, 0));
        Input::SetPointer(p.x, p.y);
        b->curGroup = big;
        Input::Press();
        Input::EndFrame(); // held, no press edge: the drag step only
        Input::Release();
        state.ResumeTiming();
        Engine::Frame(1 / 60.0f);
        Input::EndFrame();
        benchmark::DoNotOptimize(b->curGroup);
    }
    Engine::Reset();
}
BENCHMARK(BM_JoinSearch162)->Unit(benchmark::kMicrosecond);

} // namespace
