#pragma once
// The whole game, headless, driven by scenario lines as the command line runs them: for the long
// runs over many games (endurance, the input storm).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "Scenario.h"
#include "content/Registry.h"
#include "flow/GameType.h"
#include "platform/AdSdk.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"

namespace tess::testing {

class GameHost : public ScenarioHost {
  public:
    void RunFrame() override {
        Engine::Frame(1.0f / 60.0f);
        Renderer::RenderOffscreen();
        Input::EndFrame();
    }
    bool Screenshot(const std::string&) override { return true; }
    void SetScreen(int w, int h, std::optional<float> dpi) override {
        Screen::width = w;
        Screen::height = h;
        if (dpi) Screen::dpi = *dpi;
    }
    float FrameTime() const override { return 1.0f / 60.0f; }
    bool LoadWindow(const std::string& name, std::string&) override {
        UIRoot::Load(name, nullptr);
        return true;
    }

    // A fresh game at the title screen, on a 1280 x 720 screen at 160 dpi.
    static void StartGame(uint32_t seed) {
        Engine::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        Screen::dpi = 160;
        Random::Seed(seed);
        Assets::SetDir(TESSERA_SOURCE_ASSETS);
        std::string error;
        ASSERT_TRUE(InstallBackendServices(error)) << error;
        UI::Install();
        ads::Install();
        content::RegisterAll();
        ASSERT_TRUE(Engine::LoadSceneNow("Start"));
    }

    // Runs scenario text; false with the reason when a line fails.
    bool Run(const std::string& text, std::string& why) {
        auto s = ParseScenario(text, "host", why);
        return s && RunScenario(*s, *this, why);
    }
};

// Scenario lines that set the open game menu's count to pieces through its buttons, whatever
// count it was opened with (a count remembered from an earlier game included).
// The first object called name that is active in its hierarchy, in any scene, depth first.
inline Object* ActiveNamed(const std::string& name) {
    std::function<Object*(Object*)> walk = [&](Object* o) -> Object* {
        if (o->name == name && o->activeInHierarchy()) return o;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (Object* f = walk(o->Child(i))) return f;
        return nullptr;
    };
    for (Scene* sc : Engine::Scenes())
        for (size_t i = 0; i < sc->RootCount(); ++i)
            if (Object* f = walk(sc->Root(i))) return f;
    return nullptr;
}

inline std::string ChooseCount(int pieces) {
    std::string text;
    for (int now = GameType::kLargestPieces; now > GameType::kMinPieces;
         now = GameType::PrevCount(now, GameType::kLargestPieces))
        text += "click Btn_Minus\n";
    for (int now = GameType::kMinPieces; now < pieces;
         now = GameType::NextCount(now, GameType::kLargestPieces))
        text += "click Btn_Plus\n";
    return text;
}

inline int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

} // namespace tess::testing
