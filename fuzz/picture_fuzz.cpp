// libFuzzer target: any file given to the picture loader gives a texture or one log line, and a
// texture of at most the largest side we accept.
#include <SDL_image.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/backend/PictureLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    tess::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/tessera-fuzz-" + std::to_string(getpid()) + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // As it is, and reduced to cover a board's picture (a JPEG's scaled decode, its orientation).
    for (const int cover : {0, 1}) {
        size_t before = tess::Log::Lines().size();
        tess::Texture* t = tess::PictureLoader::Load(path, cover * 480, cover * 360);
        size_t lines = tess::Log::Lines().size() - before;
        if (t) {
            if (t->width() > tess::PictureLoader::kMaxSide ||
                t->height() > tess::PictureLoader::kMaxSide)
                __builtin_trap();
            delete t;
        } else if (lines != 1) {
            __builtin_trap();
        }
        tess::Log::Clear();
    }
    return 0;
}
