/*
 * Carries the program from its options to its exit status. Start checks the scenario and the log
 * before it installs services, opens the front end and loads the first scene; Stop undoes this,
 * and also serves a Start that failed halfway. In between, either Frame or the scenario runner
 * drives RunFrame, which applies a requested screen size, takes events, steps the engine and
 * presents. The two differ when a frame throws: Frame logs it and plays on, while the runner,
 * calling RunFrame directly, fails its line.
 */
#include "GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "ExceptionText.h"
#include "ScenarioFile.h"
#include "content/Registry.h"
#include "platform/AdSdk.h"
#include "platform/AppNotice.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FileStorage.h"
#include "platform/FullScreen.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/Storage.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"
#include "util/FPS.h"

namespace tess {

namespace fs = std::filesystem;

// The option and the variable are taken as they stand, without a look at the disk. The installed
// folder is probed first, and the compiled-in source path is the answer when nothing else fits.
std::string ResolveAssetsDir(const std::string& option, const std::string& programPath) {
    if (!option.empty()) return option;
    if (const char* env = std::getenv("TESSERA_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(programPath), ec);
    if (!ec) {
        // A program at /usr/bin/tessera looks in /usr/bin/../share/tessera/assets, which is tidied
        // to /usr/share/tessera/assets once its pictures folder is found.
        fs::path installed = exe.parent_path() / ".." / "share" / "tessera" / "assets";
        if (fs::exists(installed / "pictures", ec)) return fs::weakly_canonical(installed).string();
    }
    return TESSERA_SOURCE_ASSETS;
}

// Records the size for the next RunFrame, so that it does not change in the middle of a frame. A
// second call before then replaces the first, density included.
void GameApp::SetScreen(int width, int height, std::optional<float> dpi) {
    pending_ = PendingScreen{width, height, dpi};
}

void GameApp::RunFrame() {
    if (pending_) {
        Screen::width = pending_->w;
        Screen::height = pending_->h;
        if (pending_->dpi) Screen::dpi = *pending_->dpi;
        if (front_) front_->Resize(pending_->w, pending_->h);
        pending_.reset();
    }
    if (front_ && !front_->IsHeadless()) {
        if (!front_->PumpEvents()) quit_ = true;
    }
    Engine::Frame(dt_);
    Renderer::RenderOffscreen();
    Input::EndFrame();
    if (front_ && !front_->IsHeadless()) {
        Renderer::BuildScreen(screen_);
        front_->Present(screen_);
    }
}

bool GameApp::Screenshot(const std::string& path) {
    if (!front_) return false;
    DrawList list;
    Renderer::BuildScreen(list);
    return front_->Screenshot(list, path);
}

void GameApp::DrawScreen() {
    if (!front_) return;
    Renderer::BuildScreen(screen_);
    front_->Draw(screen_);
}

bool GameApp::LoadWindow(const std::string& name, std::string& error) {
    if (UIRoot::Load(name, nullptr)) return true;
    error = "load: no window template named '" + name + "'";
    return false;
}

void GameApp::Close() {
    if (closed_) return;
    // Set before the notice goes out, so that a listener that ends up in Quit does not send it
    // again.
    closed_ = true;
    Engine::Notify(AppNotice::Closing);
}

void GameApp::Quit() {
    quit_ = true;
    // A scenario stops after its quit line without another Frame, so the closing is done here at
    // once.
    Close();
}

bool GameApp::Frame() {
    if (!fixedDt_) {
        auto now = std::chrono::steady_clock::now();
        float real = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        // A long stall moves the game on by at most a tenth of a second: 2 s of real time become
        // 0.1 s.
        dt_ = std::clamp(real, 0.0f, 0.1f);
    }
    // As for a component's step: the failure is logged and the player keeps the game.
    try {
        RunFrame();
        // Nothing on screen changed: sleep until input or the next frame's time, not in a spin.
        if (front_ && front_->ShowedNothingNew()) front_->WaitForInput(1.0f / 60.0f);
    } catch (...) {
        Log::Write("Exception in the frame: " + ExceptionText(std::current_exception()));
    }
    // Outside the try, so a quit noted before the frame failed still closes the game.
    if (quit_) Close();
    return !quit_;
}

std::optional<int> GameApp::Start(const Options& o) {
    scenario_.reset();
    if (!o.script.empty()) {
        std::string text, error;
        if (!ReadScenarioFile(o.script, text, error)) {
            std::fprintf(stderr, "tessera: %s\n", error.c_str());
            return 2;
        }
        scenario_ = ParseScenario(text, o.script, error);
        if (!scenario_) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Opening the log empties its file: it must not be the scenario itself.
        std::error_code ec;
        // Compares the files themselves, so another path or a link to the scenario counts too. A
        // log that does not exist yet sets ec and gives false, which lets it through.
        if (!o.log.empty() && fs::equivalent(o.log, o.script, ec)) {
            std::fprintf(stderr, "tessera: the log file '%s' is the scenario itself\n",
                         o.log.c_str());
            return 2;
        }
    }
    if (!o.log.empty() && !Log::OpenFile(o.log)) {
        std::fprintf(stderr, "tessera: cannot open the log file '%s'\n", o.log.c_str());
        return 2;
    }

    Random::Seed(o.seed ? *o.seed
                        : static_cast<uint64_t>(clock_t(
                              std::chrono::steady_clock::now().time_since_epoch().count())));
    // A headless or scripted run, or one with --dt, steps by a constant dt_, 1/60 s unless --dt
    // says otherwise; Frame measures real time for the rest.
    fixedDt_ = o.dt.has_value() || o.headless || !o.script.empty();
    dt_ = o.dt.value_or(1.0f / 60.0f);
    Screen::width = o.width;
    Screen::height = o.height;

    // Saves and settings live in the data folder, which one process at a time writes: a second
    // Tessera on the same folder plays on without saving, and says so.
    if (!Assets::DataDir().empty()) {
        auto storage = std::make_unique<FileStorage>(Assets::DataDir());
        storage->Claim();
        Storage::Install(std::move(storage));
    }

    std::string error;
    if (!InstallBackendServices(error)) {
        std::fprintf(stderr, "tessera: %s\n", error.c_str());
        return Stop(2);
    }
    front_ = o.headless ? FrontEnd::CreateHeadless(o.width, o.height, error)
                        : FrontEnd::CreateWindowed(o.width, o.height, error);
    if (!front_) {
        std::fprintf(stderr, "tessera: %s\n", error.c_str());
        return Stop(2);
    }
    Screen::dpi = o.dpi ? *o.dpi : (o.headless ? 160.0f : front_->DisplayDpi());
    InstallSound(o.headless);
    if (!o.headless)
        FullScreen::Install([this] {
            if (front_) front_->ToggleFullScreen();
        });

    FPS::shown = o.fps;
    UI::Install();
    ads::Install();
    content::RegisterAll();
    if (!Engine::LoadSceneNow("Start")) return Stop(2);
    quit_ = false;
    closed_ = false;
    // Taken after loading, so that the first frame does not count the time Start took.
    last_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

int GameApp::Stop(int status) {
    // Pictures still decoding on workers finish before the program's statics go away.
    Texture::FinishPrefetches();
    // The scenes go while storage and sound are still installed, and the full-screen callback goes
    // before the front end it toggles.
    Engine::Reset();
    Sound::Install(nullptr); // before the audio system it plays through
    Storage::Install(nullptr);
    FullScreen::Install(nullptr);
    front_.reset();
    // A log that was asked for and not written is a failed option, not a success.
    if (!Log::CloseFile() && status == 0) status = 2;
    return status;
}

int GameApp::Run(const Options& o) {
    if (std::optional<int> failed = Start(o)) return *failed;
    int status = 0;
    if (scenario_) {
        std::string error;
        if (!RunScenario(*scenario_, *this, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    } else {
        while (Frame()) {
        }
    }
    return Stop(status);
}

} // namespace tess
