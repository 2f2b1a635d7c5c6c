// The player adds a photo: a 4000 x 3000 picture dropped onto the window is checked, decoded
// (reduced while decoding), brought to the board's picture size by the threaded scaler, and
// copied into the pictures folder; the menu's thumbnail is that picture. It runs inside one
// frame, so it is held against a frame's budget at 60 frames a second. The process's peak
// resident size while it runs is given beside it, and for the largest picture the loader accepts.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/OwnPictures.h"
#include "content/Pictures.h"
#include "platform/Assets.h"
#include "platform/FrontEnd.h"
#include "platform/Log.h"
#include "platform/Texture.h"

using namespace tess;
namespace fs = std::filesystem;

namespace {

// Smooth colours with fine grain, as a photo has, so the encoders do real work.
uint32_t Photo(int x, int y) {
    const uint32_t grain = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 28;
    const uint32_t r = (x * 255 / 4000 + grain) & 0xff, g = (y * 255 / 3000 + grain) & 0xff;
    return 0xff000000u | r << 16 | g << 8 | ((r + g) / 2);
}

// Writes the photo the player drops, through SDL_image as a camera's file would come.
bool WritePicture(const std::string& path, int w, int h, uint32_t (*fn)(int, int),
                  bool jpeg = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = fn(x, y);
    }
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

// The process's peak resident size since the last ResetPeak (Linux keeps it as VmHWM).
double PeakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Folder {
    fs::path dir;
    std::string saved;
    explicit Folder(const std::string& what) {
        std::string error;
        if (!InstallBackendServices(error)) throw std::runtime_error(error);
        Log::SetEcho(false);
        dir = fs::temp_directory_path() /
              ("tessera-bench-" + what + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "drops");
        saved = Assets::DataDir();
        Assets::SetDataDir((dir / "data").string());
    }
    ~Folder() {
        Assets::SetDataDir(saved);
        Log::SetEcho(true);
        fs::remove_all(dir);
    }
};

void BM_AddPhoto(benchmark::State& state) {
    const bool jpeg = state.range(0) != 0;
    Folder folder("photo");
    const std::string path = (folder.dir / "drops" / (jpeg ? "photo.jpg" : "photo.png")).string();
    if (!WritePicture(path, 4000, 3000, Photo, jpeg)) throw std::runtime_error("no photo");
    ResetPeak();
    for (auto _ : state) {
        std::string message;
        if (!content::OwnPictures::Add(path, message)) state.SkipWithError(message.c_str());
    }
    state.counters["frame_budget_ms"] = 1000.0 / 60.0;
    state.counters["peak_rss_mb"] = PeakMb();
}
BENCHMARK(BM_AddPhoto)->ArgName("jpeg")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// What the frame of a drop does itself: the header checks and the start of the worker that
// decodes, fits and copies (timed here); the worker's end is waited for outside the timing.
void BM_AddPhotoFrame(benchmark::State& state) {
    const bool jpeg = state.range(0) != 0;
    Folder folder("photoframe");
    const std::string path = (folder.dir / "drops" / (jpeg ? "photo.jpg" : "photo.png")).string();
    if (!WritePicture(path, 4000, 3000, Photo, jpeg)) throw std::runtime_error("no photo");
    for (auto _ : state) {
        std::string message;
        auto adding = content::OwnPictures::StartAdd(path, message);
        if (!adding) state.SkipWithError(message.c_str());
        state.PauseTiming();
        Texture* picture = nullptr;
        if (adding) content::OwnPictures::FinishAdd(*adding, picture, message, true);
        state.ResumeTiming();
    }
    state.counters["frame_budget_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_AddPhotoFrame)->ArgName("jpeg")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The largest picture accepted (24 million pixels): the decode's surface and one row in our
// format at a time, never the full size as a texture.
void BM_LoadLargestPicture(benchmark::State& state) {
    Folder folder("largest");
    const std::string path = (folder.dir / "drops" / "largest.png").string();
    if (!WritePicture(path, 6000, 4000, Photo)) throw std::runtime_error("no picture");
    ResetPeak();
    const double before = PeakMb();
    for (auto _ : state) {
        Texture* picture = content::LoadFitted(path, "largest");
        if (!picture) state.SkipWithError("not loaded");
        delete picture;
    }
    state.counters["frame_budget_ms"] = 1000.0 / 60.0;
    state.counters["peak_rss_mb"] = PeakMb();
    state.counters["rss_before_mb"] = before;
    state.counters["decoded_full_mb"] = 6000.0 * 4000 * 4 / (1 << 20);
}
BENCHMARK(BM_LoadLargestPicture)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
