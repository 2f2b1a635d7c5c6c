// The table's own costs: the outline-and-shadow sheets made from a capture at the board's start,
// and the spread's arrangement of every loose piece.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "boards/SpreadLayout.h"
#include "pieces/PieceLook.h"
#include "platform/Texture.h"

using namespace tess;

namespace {

// A capture of n x n pieces of a 480 x 360 picture: each tile a rounded blob with four tabs.
std::unique_ptr<Texture> MakeCapture(int n, int& cx, int& cy) {
    cx = 480 / n;
    cy = 360 / n;
    auto capture = std::make_unique<Texture>(2 * cx * n, 2 * cy * n);
    Texture& t = *capture;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const float u = float(x % (2 * cx)) - float(cx), v = float(y % (2 * cy)) - float(cy);
            const bool body = std::fabs(u) < float(cx) / 2 && std::fabs(v) < float(cy) / 2;
            const bool tab = std::hypot(std::fabs(u) - float(cx) * 0.65f, v) < float(cy) * 0.18f ||
                             std::hypot(u, std::fabs(v) - float(cy) * 0.65f) < float(cy) * 0.18f;
            t.SetPixel(x, y, body || tab ? 0xff6080a0u : 0u);
        }
    return capture;
}

void BM_PieceLookBuild(benchmark::State& state) {
    const int n = int(state.range(0));
    int cx = 0, cy = 0;
    const auto capture = MakeCapture(n, cx, cy);
    for (auto _ : state) {
        PieceLook::Sheets sheets;
        PieceLook::Build({PieceLook::Page{capture.get(), 0, 0, n, n}}, n, n, cx, cy, 1, 1, sheets);
        benchmark::DoNotOptimize(sheets.resting.front().Get());
    }
}
BENCHMARK(BM_PieceLookBuild)->Arg(2)->Arg(6)->Arg(18)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SpreadLayout(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::vector<Vec2> sizes(size_t(n) * size_t(n),
                                  Vec2(480.0f / float(n) * 1.5f, 360.0f / float(n) * 1.5f));
    for (auto _ : state) {
        auto r = SpreadLayout::Lay(sizes, Rect{-240, -180, 480, 360}, 16.0f / 9.0f, 4);
        benchmark::DoNotOptimize(r.table);
    }
}
BENCHMARK(BM_SpreadLayout)->Arg(6)->Arg(18)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
