/*
 * Measures how texture scaling and the rendering of a board-like scene gain from threads, by
 * running the same work on one and on every processor. Both benchmarks start from the same
 * generated pattern, so no image file is needed. The thread count is passed through static
 * overrides, which are set before the work and put back to 0 after it, or the next benchmark would
 * inherit them. The scaling benchmark times its parts itself; the rendering one builds its scene
 * first and leaves only the camera's pass in the timed loop.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/SoftwareRaster.h"
#include "util/TextureScale.h"

using namespace tess;

namespace {

// Each channel wraps at 256, so neighbouring pixels differ: x = 40, y = 3 gives red 280 & 255 =
// 24, green 15 and blue 40 ^ 3 = 43.
std::unique_ptr<Texture> Picture(int w, int h) {
    auto t = std::make_unique<Texture>(w, h, "picture");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        0xff000000u | uint32_t((x * 7) & 0xff) << 16 |
                            uint32_t((y * 5) & 0xff) << 8 | uint32_t((x ^ y) & 0xff));
    return t;
}

double Seconds(const std::function<void()>& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A 2048 x 2048 picture scaled to 3072 x 3072 on every processor (the iteration time), in the same
// run on one processor, and one copy of a result-sized array (the floor: the result must be
// written once).
void BM_TextureScale(benchmark::State& state) {
    const bool bilinear = state.range(0) != 0;
    const auto source = Picture(2048, 2048);
    double one = 0, all = 0, copy = 0;
    const std::vector<uint32_t> result(size_t(3072) * 3072, 0xff102030u);
    for (auto _ : state) {
        for (int processors : {1, 0}) {
            // The scaler works on t itself, so each run needs a new 2048 x 2048 copy, made before
            // the clock starts.
            Texture t(2048, 2048);
            t.Pixels() = source->Pixels();
            TextureScale::processorCountOverride = processors;
            const double s = Seconds([&] {
                if (bilinear)
                    TextureScale::Bilinear(t, 3072, 3072);
                else
                    TextureScale::Point(t, 3072, 3072);
            });
            (processors == 1 ? one : all) += s;
            // Only the run on every processor becomes the iteration time; the other run and the
            // copy reach the counters alone.
            if (processors == 0) state.SetIterationTime(s);
        }
        copy += Seconds([&] {
            std::vector<uint32_t> out(result.begin(), result.end());
            benchmark::DoNotOptimize(out.data());
        });
    }
    TextureScale::processorCountOverride = 0;
    const double n = static_cast<double>(state.iterations());
    state.counters["one_ms"] = one / n * 1000;
    state.counters["copy_ms"] = copy / n * 1000;
    // With 40 ms on one processor, 10 ms on all and 5 ms for the copy, speedup is 4 and per_copy
    // is 2.
    state.counters["speedup"] = all > 0 ? one / all : 0;
    state.counters["per_copy"] = copy > 0 ? all / copy : 0;
    state.counters["processors"] = TextureScale::ProcessorCount();
    state.SetLabel(bilinear ? "bilinear" : "point");
}
BENCHMARK(BM_TextureScale)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A capture-sized scene: 18 x 18 pieces whose quads are twice the cell, so neighbours overlap as
// tabs do, drawn into a 1024 x 768 target. Arg: threads (0 = every processor).
void BM_RenderPieces(benchmark::State& state) {
    Engine::Reset();
    SoftwareRaster::threadOverride = static_cast<int>(state.range(0));
    const bool custom = state.range(1) != 0;
    const auto picture = Picture(512, 384);
    Shader fragmentShader{"Custom",
                          [](const Material& m, Vec2 uv) {
                              Color c = SampleSlot(m, "_MainTex", uv);
                              // Cut the corners away as a piece mask would.
                              const float dx = uv.x - 0.5f, dy = uv.y - 0.5f;
                              // Opaque within about 0.447 of the centre: (0.5, 0.9) gives 0.16 and
                              // stays, a corner gives 0.5 and goes.
                              c.a = dx * dx + dy * dy < 0.2f ? 1.0f : 0.0f;
                              return c;
                          },
                          false};
    std::vector<std::unique_ptr<Material>> materials;
    RenderTarget target(1024, 768, "capture");
    Object* camObj = Object::Create("Cam");
    camObj->localPosition = {512, 384, -10};
    auto* cam = camObj->AddComponent<Camera>();
    cam->target = &target;
    // Half the target's height; with the camera at its middle, one world unit is one pixel.
    cam->orthographicSize = 384;
    const float cw = 1024.0f / 18, ch = 768.0f / 18;
    for (int j = 0; j < 18; ++j)
        for (int i = 0; i < 18; ++i) {
            // The vector may move its pointers as it grows, but the materials stay put, so the
            // address given to the renderer below holds.
            auto& m = materials.emplace_back(
                std::make_unique<Material>(custom ? &fragmentShader : PlainTexturedShader()));
            m->SetMainTexture(picture.get());
            m->SetTextureScale("_MainTex", {2.0f / 18, 2.0f / 18});
            // The quad spans two cells with its own in the middle: i = 3 covers 2.5/18 to 4.5/18
            // across, around its cell from 3/18 to 4/18.
            m->SetTextureOffset("_MainTex", {(i - 0.5f) / 18, (j - 0.5f) / 18});
            Object* q = Object::Create("Piece");
            q->localPosition = {(i + 0.5f) * cw, (j + 0.5f) * ch, -float(j * 18 + i)};
            q->localScale = {2 * cw, 2 * ch, 1};
            q->AddComponent<QuadRenderer>()->material = m.get();
        }
    for (auto _ : state) {
        Renderer::RenderCamera(*cam);
        benchmark::DoNotOptimize(target.Data());
    }
    state.SetItemsProcessed(state.iterations() * 324);
    state.SetLabel(custom ? "custom fragment" : "plain textured");
    SoftwareRaster::threadOverride = 0;
    // Runs while the picture, materials and target that the scene's objects point to still exist;
    // they are destroyed on return.
    Engine::Reset();
}
BENCHMARK(BM_RenderPieces)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
