// Start-up as the player meets it: a fresh process, from its start to the first drawn main-menu
// frame (headless, and in a window when a display is there); and the processor time a still
// window takes. Each iteration starts this program
// anew with TESSERA_BENCH_CHILD set; the child starts the app, walks from the title to the main
// menu, draws the frame and ends at once. "bare_ms" is the same process ending before the app
// starts: what any start of this program costs.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameApp.h"
#include "Scenario.h"
#include "flow/Game.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

extern char** environ;

using namespace tess;

namespace {

constexpr const char* kChildVar = "TESSERA_BENCH_CHILD";

// The child's own empty data folder, which it leaves for the parent to remove (it ends with
// _Exit): no run meets what an earlier one kept.
std::string ChildDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessera-bench-child-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::_Exit(7);
    if (const char* list = std::getenv("TESSERA_BENCH_DIRS")) {
        if (FILE* f = std::fopen(list, "a")) {
            std::fprintf(f, "%s\n", pattern.c_str());
            std::fclose(f);
        }
    }
    return pattern;
}

bool MainMenuShown() {
    for (Scene* s : Engine::Scenes())
        if (s->FindPath("Canvas/UIRoot/Win_MainMenu")) return true;
    return false;
}

// A window left alone in the main menu or on an 18 x 18 jigsaw board reached through the menus:
// the child says "ready" on descriptor 3 and then runs the game's own frame loop until killed.
[[noreturn]] void ChildIdle(const std::string& mode) {
    GameApp app;
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Assets::SetDataDir(ChildDataDir());
    Options o;
    o.seed = 7;
    if (app.Start(o)) std::_Exit(3);
    std::string error;
    auto run = [&](const std::string& text) {
        auto s = ParseScenario(text, "idle", error);
        if (!s || !RunScenario(*s, app, error)) std::_Exit(4);
    };
    run("frames 2\nclick Btn_Play\nframes 3\n");
    if (mode == "idle-board") {
        run("click Btn_Jigsaw\nframes 3\n");
        for (int clicks = 0; clicks < 60 && Game::piecesX != 18; ++clicks)
            run(Game::piecesX < 18 ? "click Btn_Plus\n" : "click Btn_Minus\n");
        if (Game::piecesX != 18) std::_Exit(6);
        run("click Thumb_jigsaw_lake\nwait 1\n");
    }
    run("wait 1\n");
    if (write(3, "ready\n", 6) != 6) std::_Exit(5);
    while (app.Frame()) {
    }
    std::_Exit(0);
}

// The peak of the process's resident memory so far, in kB (VmHWM of /proc/self/status).
long PeakResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// A whole game of pieces x pieces, headless or in a window: the board reached through the menus,
// a piece dragged over a second of frames, the screen drawn; then the peak resident memory is
// written to descriptor 3.
[[noreturn]] void ChildMemory(int pieces, bool window) {
    GameApp app;
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Assets::SetDataDir(ChildDataDir());
    Options o;
    o.headless = !window;
    o.seed = 7;
    o.dt = 1.0f / 60.0f;
    if (app.Start(o)) std::_Exit(3);
    std::string error;
    auto run = [&](const std::string& text) {
        auto s = ParseScenario(text, "memory", error);
        if (!s || !RunScenario(*s, app, error)) std::_Exit(4);
    };
    run("frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n");
    for (int clicks = 0; clicks < 60 && Game::piecesX != pieces; ++clicks)
        run(Game::piecesX < pieces ? "click Btn_Plus\n" : "click Btn_Minus\n");
    if (Game::piecesX != pieces) std::_Exit(6);
    run("click Thumb_jigsaw_lake\nwait 0.5\ndrag 400 360 700 300 60\n");
    if (!window) app.DrawScreen();
    const std::string kb = std::to_string(PeakResidentKb()) + "\n";
    if (write(3, kb.data(), kb.size()) != static_cast<ssize_t>(kb.size())) std::_Exit(5);
    std::_Exit(0);
}

// Runs in the child process only.
[[noreturn]] void ChildStart(const std::string& mode) {
    if (mode == "bare") std::_Exit(0);
    if (mode.rfind("idle", 0) == 0) ChildIdle(mode);
    if (mode.rfind("memory-", 0) == 0)
        ChildMemory(std::atoi(mode.c_str() + 7), mode.find("window") != std::string::npos);
    GameApp app;
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Assets::SetDataDir(ChildDataDir());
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

// Starts a child in the given mode, its output dropped; readFd: where its descriptor 3 leads.
pid_t Spawn(const char* mode, int readFd = -1) {
    std::string var = std::string(kChildVar) + "=" + mode;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kChildVar, std::strlen(kChildVar)) != 0) env.push_back(*e);
    env.push_back(var.data());
    env.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--benchmark_filter=^BM_StartupChild$";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (readFd >= 0) posix_spawn_file_actions_adddup2(&quiet, readFd, 3);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 ? pid : -1;
}

// Milliseconds from the spawn of a child in the given mode to its end; negative on failure.
double SpawnChild(const char* mode) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(mode);
    if (pid < 0) return -1;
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

// Processor time of a process so far, in seconds (user and system, from /proc/PID/stat).
double CpuSeconds(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return -1;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const char* p = std::strrchr(buf, ')');
    if (!p || n == 0) return -1;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) !=
        2)
        return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A still window for 10 s: the share of one core its process uses.
void BM_IdleWindowCpu(benchmark::State& state) {
    const bool board = state.range(0) != 0;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        for (auto _ : state) {
        }
        return;
    }
    double percent = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t pid = Spawn(board ? "idle-board" : "idle-menu", fds[1]);
        close(fds[1]);
        char ready[8] = {};
        const bool started = pid > 0 && read(fds[0], ready, 6) == 6;
        close(fds[0]);
        if (started) {
            const double before = CpuSeconds(pid);
            const auto t0 = std::chrono::steady_clock::now();
            sleep(10);
            const double used = CpuSeconds(pid) - before;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            percent = 100 * used / wall;
            state.SetIterationTime(wall);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!started) {
            state.SkipWithError("the child did not get ready");
            break;
        }
    }
    state.counters["cpu_percent"] = percent;
    state.counters["target_percent"] = 5;
    state.SetLabel(board ? "18 x 18 board" : "main menu");
}

// The peak resident memory of a fresh process that plays a game of N x N pieces (arg 0 headless,
// 1 in a window), in MB, beside the 18 x 18 one of the same run.
double PeakMb(int pieces, bool window) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::string mode =
        "memory-" + std::to_string(pieces) + (window ? "-window" : "-headless");
    const pid_t pid = Spawn(mode.c_str(), fds[1]);
    close(fds[1]);
    char buf[32] = {};
    const ssize_t n = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atof(buf) / 1024;
}

void BM_GameMemory(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    const bool window = state.range(1) != 0;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: the window's memory is not measured");
        for (auto _ : state) {
        }
        return;
    }
    double mb = 0;
    for (auto _ : state) {
        mb = PeakMb(pieces, window);
        if (mb < 0) {
            state.SkipWithError("the child failed");
            break;
        }
        state.SetIterationTime(1);
    }
    state.counters["peak_mb"] = mb;
    static double at18[2] = {-1, -1};
    double& same = at18[window ? 1 : 0];
    if (pieces == 18) same = mb;
    if (same < 0) same = PeakMb(18, window);
    state.counters["at18_mb"] = same;
    state.counters["aim_mb"] = 300;
    state.SetLabel(window ? "window" : "headless");
}

} // namespace

BENCHMARK(BM_GameMemory)
    ->ArgsProduct({{18, 3, 30, 50}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// In the parent: where the children list their data folders, and their removal at its end.
[[maybe_unused]] static const struct ChildFolders {
    std::string list;
    ChildFolders() {
        if (std::getenv(kChildVar)) return;
        list = (std::filesystem::temp_directory_path() /
                ("tessera-bench-dirs-" + std::to_string(::getpid())))
                   .string();
        setenv("TESSERA_BENCH_DIRS", list.c_str(), 1);
    }
    ~ChildFolders() {
        if (list.empty()) return;
        std::ifstream in(list);
        for (std::string dir; std::getline(in, dir);)
            if (!dir.empty()) std::filesystem::remove_all(dir);
        std::filesystem::remove(list);
    }
} kChildFolders;

// The child's benchmark is registered only in a child, so a normal run does not list it.
[[maybe_unused]] static const bool kRegistered = [] {
    if (std::getenv(kChildVar)) benchmark::RegisterBenchmark("BM_StartupChild", BM_StartupChild);
    return true;
}();

BENCHMARK(BM_IdleWindowCpu)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_StartupFreshProcess)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
