#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "Scenario.h"
#include "platform/FrontEnd.h"

namespace tess {

// The program around the game: front end, frame loop, scenario runner. Its run comes in three
// pieces so that a front end which owns the loop (a browser's animation frame) can call one frame
// at a time: Start, then Frame until it says stop, then Stop.
class GameApp : public ScenarioHost {
  public:
    // The whole run on the desktop: Start, the scenario or the frame loop, Stop. Returns the exit
    // status: 0 done, 1 a scenario line failed, 2 bad options or no display.
    int Run(const Options& options);

    // Applies the options, installs the services, opens the front end, registers the content and
    // loads the first scene. nullopt when the game is ready for frames; otherwise the exit status,
    // with everything already closed again.
    std::optional<int> Start(const Options& options);
    // One frame of play: the frame time (real unless fixed), the front end's events, the frame,
    // the screen presented. An exception escaping it is logged and play goes on. false once the
    // player closed the game.
    bool Frame();
    // Drops the scenes, closes the front end and the log. Returns the exit status to use.
    int Stop(int status);

    // The scenario given by --script, once Start has read it (the browser plays it from its
    // first animation frame, since its loop is not the app's).
    const std::optional<Scenario>& LoadedScenario() const { return scenario_; }

    // The scenario's frame: always the fixed frame time.
    void RunFrame() override;
    bool Screenshot(const std::string& path) override;
    // Whether the last frame had nothing new to show (the loop then sleeps until input).
    bool Idle() const { return front_ && front_->ShowedNothingNew(); }
    // Draws the screen as a screenshot would, without showing or saving it (benchmarks).
    void DrawScreen();
    void SetScreen(int width, int height, std::optional<float> dpi) override;
    float FrameTime() const override { return dt_; }
    bool LoadWindow(const std::string& name, std::string& error) override;
    void Quit() override;

  private:
    // What closing the window does before the program ends: the game hears it (and keeps the
    // game in play). Once only.
    void Close();
    std::unique_ptr<FrontEnd> front_;
    DrawList screen_; // kept, so that a frame does not build its list in new storage
    std::optional<Scenario> scenario_;
    float dt_ = 1.0f / 60.0f;
    bool fixedDt_ = true;
    bool quit_ = false;
    bool closed_ = false;
    std::chrono::steady_clock::time_point last_;
    struct PendingScreen {
        int w, h;
        std::optional<float> dpi;
    };
    std::optional<PendingScreen> pending_;
};

// Finds the assets folder: the option, $TESSERA_ASSETS, beside the installed program, the source
// tree.
std::string ResolveAssetsDir(const std::string& option, const std::string& programPath);

} // namespace tess
