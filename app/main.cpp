#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "Options.h"
#include "platform/Assets.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tess::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "tessera: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tess::UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("tessera %s\n", TESSERA_VERSION);
        return 0;
    }
    tess::Assets::SetDir(tess::ResolveAssetsDir(options->assets, argv[0]));
    tess::Assets::SetDataDir(options->data.empty() ? tess::Assets::DefaultDataDir() : options->data);
    tess::GameApp app;
    return app.Run(*options);
}
