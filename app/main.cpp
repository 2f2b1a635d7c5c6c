#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "ExceptionText.h"
#include "GameApp.h"
#include "Options.h"
#include "platform/Assets.h"

namespace {

// --help and --version write to stdout, which may be a full disk or a closed pipe.
int Printed(bool ok) {
    if (ok && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "tessera: cannot write to the standard output\n");
    return 2;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tess::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "tessera: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options->help) return Printed(std::fputs(tess::UsageText(), stdout) >= 0);
    if (options->version) return Printed(std::printf("tessera %s\n", TESSERA_VERSION) >= 0);
    tess::Assets::SetDir(tess::ResolveAssetsDir(options->assets, argv[0]));
    tess::Assets::SetDataDir(options->data.empty() ? tess::Assets::DefaultDataDir()
                                                   : options->data);
    tess::GameApp app;
    return app.Run(*options);
}

} // namespace

int main(int argc, char** argv) {
    // Frames and scenario lines catch their own failures; this is for the start and the end.
    try {
        return Main(argc, argv);
    } catch (...) {
        std::fprintf(stderr, "tessera: stopped by an unexpected error: %s\n",
                     tess::ExceptionText(std::current_exception()).c_str());
        return 1;
    }
}
