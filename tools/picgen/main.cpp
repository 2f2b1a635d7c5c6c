// picgen: renders the game's built-in puzzle pictures.
//
//   picgen OUTDIR [--seed N] [--only NAME] [--scale K] [--quality Q]
//
// --scale K renders the same pictures K times larger each way (for boards of many pieces seen
// close up), written as JPEG; K from 1 to 8. --quality Q is that JPEG's quality (default 90).
//
// Output is deterministic for a given seed, so the committed pictures can be reproduced.

#include "canvas.h"
#include "noise.h"
#include "scenes.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kSamples = 3; // per axis

const Scene kScenes[] = {
    {"jigsaw_lake", jigsawLake},       {"jigsaw_mountains", jigsawMountains},
    {"jigsaw_sunset", jigsawSunset},   {"jigsaw_forest", jigsawForest},
    {"jigsaw_harbour", jigsawHarbour}, {"jigsaw_aurora", jigsawAurora},
    {"logic_tiles", logicTiles},       {"logic_glass", logicGlass},
    {"logic_quilt", logicQuilt},       {"logic_waves", logicWaves},
    {"logic_mandala", logicMandala},   {"logic_circuit", logicCircuit},
    {"mosaic_meadow", mosaicMeadow},   {"mosaic_desert", mosaicDesert},
    {"mosaic_reef", mosaicReef},       {"mosaic_city", mosaicCity},
    {"mosaic_garden", mosaicGarden},   {"mosaic_islands", mosaicIslands},
};

// Seeds come from the name rather than the position, so adding a picture leaves others alone.
uint32_t sceneSeed(const char* name, uint32_t seed) {
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p)
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return hash3(static_cast<int32_t>(h), static_cast<int32_t>(seed), 0x7e55e7au);
}

int usage() {
    std::fprintf(stderr,
                 "usage: picgen OUTDIR [--seed N] [--only NAME] [--scale K] [--quality Q]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    uint32_t seed = 1;
    const char* only = nullptr;
    int scale = 1;
    int quality = 90;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            char* end = nullptr;
            unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (!end || *end) return usage();
            seed = static_cast<uint32_t>(v);
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 1 || v > 8) return usage();
            scale = static_cast<int>(v);
        } else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 1 || v > 100) return usage();
            quality = static_cast<int>(v);
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (argv[i][0] == '-' || !outDir.empty()) {
            return usage();
        } else {
            outDir = argv[i];
        }
    }
    if (outDir.empty()) return usage();

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "picgen: cannot create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "picgen: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }

    int failures = 0, written = 0;
    for (const Scene& scene : kScenes) {
        if (only && std::strcmp(only, scene.name) != 0) continue;
        // At a larger scale two samples per output pixel each way are enough: the output is
        // already finer than the picture's detail.
        Canvas canvas(kWidth, kHeight, scale == 1 ? kSamples : 2 * scale, scale);
        scene.draw(canvas, sceneSeed(scene.name, seed));
        std::string path =
            (std::filesystem::path(outDir) / scene.name).string() + (scale == 1 ? ".png" : ".jpg");
        if (canvas.savePng(path, quality)) {
            std::printf("%s\n", path.c_str());
            ++written;
        } else {
            ++failures;
        }
    }
    SDL_Quit();
    if (only && written == 0 && failures == 0) {
        std::fprintf(stderr, "picgen: no picture named %s\n", only);
        return 2;
    }
    return failures ? 1 : 0;
}
