#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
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

// A scripted run without --data plays as a new player would, in a folder of its own that goes
// with the run: the same scenario and seed give the same game on every run, and a test never
// reads or overwrites the real player's saved game and settings.
class ScratchDataDir {
  public:
    ScratchDataDir() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "tessera-XXXXXX").string();
        if (ec) pattern = "/tmp/tessera-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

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
    // Without its pictures the game has menus with nothing to play: better one line than that.
    if (std::error_code ec; !std::filesystem::is_directory(tess::Assets::Path("pictures"), ec)) {
        std::fprintf(stderr, "tessera: the assets folder '%s' holds no pictures folder\n",
                     tess::Assets::Dir().c_str());
        return 2;
    }
    std::optional<ScratchDataDir> scratch;
    if (!options->data.empty()) {
        tess::Assets::SetDataDir(options->data);
    } else if (!options->script.empty()) {
        scratch.emplace();
        if (scratch->Path().empty()) {
            std::fprintf(stderr, "tessera: cannot make a scratch data folder for the scenario "
                                 "(give one with --data DIR)\n");
            return 2;
        }
        tess::Assets::SetDataDir(scratch->Path());
    } else {
        tess::Assets::SetDataDir(tess::Assets::DefaultDataDir());
    }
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
