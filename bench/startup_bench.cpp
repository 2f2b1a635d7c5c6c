// Start-up as the player meets it: a fresh process, from its start to the first drawn main-menu
// frame (headless, and in a window when a display is there). Each iteration starts this program
// anew with TESSERA_BENCH_CHILD set; the child starts the app, walks from the title to the main
// menu, draws the frame and ends at once. "bare_ms" is the same process ending before the app
// starts: what any start of this program costs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameApp.h"
#include "platform/Assets.h"
#include "Scenario.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

extern char** environ;

using namespace tess;

namespace {

constexpr const char* kChildVar = "TESSERA_BENCH_CHILD";

bool MainMenuShown() {
    for (Scene* s : Engine::Scenes())
        if (s->FindPath("Canvas/UIRoot/Win_MainMenu")) return true;
    return false;
}

// Runs in the child process only.
[[noreturn]] void ChildStart(const std::string& mode) {
    if (mode == "bare") std::_Exit(0);
    GameApp app;
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Assets::SetDataDir("/nonexistent/tessera-bench");
    Options o;
    o.headless = mode == "headless";
    o.seed = 7;
    o.dt = 1.0f / 60.0f;
    if (app.Start(o)) std::_Exit(3);
    std::string error;
    auto s = ParseScenario("frames 2\nclick Btn_Play\n", "startup", error);
    if (!s || !RunScenario(*s, app, error)) std::_Exit(4);
    for (int i = 0; i < 100 && !MainMenuShown(); ++i)
        app.RunFrame();
    if (!MainMenuShown()) std::_Exit(5);
    app.RunFrame(); // the reveal: the window presents this frame
    if (o.headless) app.DrawScreen();
    std::_Exit(0);
}

// Milliseconds from the spawn of a child in the given mode to its end; negative on failure.
double SpawnChild(const char* mode) {
    std::string var = std::string(kChildVar) + "=" + mode;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kChildVar, std::strlen(kChildVar)) != 0) env.push_back(*e);
    env.push_back(var.data());
    env.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--benchmark_filter=^BM_StartupChild$";
    char* argv[] = {self.data(), filter.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Only a child runs it (the filter names it); it never returns.
void BM_StartupChild(benchmark::State& state) {
    const char* mode = std::getenv(kChildVar);
    if (!mode) {
        state.SkipWithError("runs only in a started child");
        for (auto _ : state) {
        }
        return;
    }
    ChildStart(mode);
}

void BM_StartupFreshProcess(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display");
        for (auto _ : state) {
        }
        return;
    }
    double bare = 0;
    for (auto _ : state) {
        const double ms = SpawnChild(window ? "window" : "headless");
        if (ms < 0) {
            state.SkipWithError("the child failed");
            break;
        }
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        bare += SpawnChild("bare");
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations());
    state.counters["target_ms"] = window ? 150 : 40;
    state.SetLabel(window ? "window" : "headless");
}

} // namespace

// The child's benchmark is registered only in a child, so a normal run does not list it.
[[maybe_unused]] static const bool kRegistered = [] {
    if (std::getenv(kChildVar)) benchmark::RegisterBenchmark("BM_StartupChild", BM_StartupChild);
    return true;
}();

BENCHMARK(BM_StartupFreshProcess)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
