// pngdiff A.png B.png [MAX_MEAN [MAX_SHARE]]: compares two screenshots of the same size. Prints the
// mean absolute channel difference (0..255) and the share of pixels that differ by more than 48 in
// any channel; exits 0 when the mean is at most MAX_MEAN (default 4) and that share is under
// MAX_SHARE percent (default 2).
// Different SDL renderers (a window's accelerated one, the headless software one) sample and blend
// slightly differently, so an exact match is not expected.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
SDL_Surface* Load(const char* path) {
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) {
        std::fprintf(stderr, "pngdiff: cannot read '%s': %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pngdiff A.png B.png [MAX_MEAN [MAX_SHARE]]\n");
        return 2;
    }
    double maxMean = argc > 3 ? std::atof(argv[3]) : 4.0;
    double maxShare = argc > 4 ? std::atof(argv[4]) / 100 : 0.02;
    SDL_Surface* a = Load(argv[1]);
    SDL_Surface* b = Load(argv[2]);
    if (!a || !b) return 2;
    if (a->w != b->w || a->h != b->h) {
        std::fprintf(stderr, "pngdiff: sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    long long sum = 0, bad = 0;
    for (int y = 0; y < a->h; ++y) {
        auto* ra =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        auto* rb =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int sh = 0; sh < 24; sh += 8) {
                int d = std::abs(int((ra[x] >> sh) & 0xff) - int((rb[x] >> sh) & 0xff));
                sum += d;
                if (d > worst) worst = d;
            }
            if (worst > 48) ++bad;
        }
    }
    double pixels = double(a->w) * a->h;
    double mean = sum / (pixels * 3);
    double share = bad / pixels;
    std::printf("pngdiff: mean difference %.3f, differing pixels %.3f %%\n", mean, share * 100);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return (mean <= maxMean && share < maxShare) ? 0 : 1;
}
