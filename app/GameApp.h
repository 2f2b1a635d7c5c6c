#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "Scenario.h"
#include "platform/FrontEnd.h"

namespace tess {

// The program around the game: front end, frame loop, scenario runner.
class GameApp : public ScenarioHost {
  public:
    // Returns the exit status: 0 done, 1 a scenario line failed, 2 bad options or no display.
    int Run(const Options& options);

    void RunFrame() override;
    bool Screenshot(const std::string& path) override;
    void SetScreen(int width, int height, std::optional<float> dpi) override;
    float FrameTime() const override { return dt_; }
    bool LoadWindow(const std::string& name, std::string& error) override;
    void Quit() override;

  private:
    int RunInteractive();
    // What closing the window does before the program ends: the game hears it (and keeps the
    // game in play). Once only.
    void Close();
    std::unique_ptr<FrontEnd> front_;
    float dt_ = 1.0f / 60.0f;
    bool fixedDt_ = true;
    bool quit_ = false;
    bool closed_ = false;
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
