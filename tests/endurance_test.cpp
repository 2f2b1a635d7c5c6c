// Plays many whole games through the real screens with the scenario runner's pointer input, using
// every game-over button in turn, and checks that nothing piles up from game to game.
// TESSERA_ENDURANCE_GAMES sets the number of games (default 9: each kind with each button);
// TESSERA_ENDURANCE_MAX_PIECES the largest piece count (default 5; 18 for the long run).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Scenario.h"
#include "content/Registry.h"
#include "flow/Game.h"
#include "game_host.h"
#include "platform/AdSdk.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

using namespace tess;

namespace {

struct Counts {
    size_t objects;
    int textures, materials, banners;
    bool operator==(const Counts&) const = default;
};

Counts Now() {
    // A thumbnail still being made on a worker holds a texture for a moment: a headless game can
    // end sooner than a decode.
    Texture::FinishPrefetches();
    return {Engine::ObjectCount(), Texture::LiveCount(), Material::LiveCount(),
            ads::Stats().bannersAlive};
}

} // namespace

TEST(Endurance, ManyGamesWithEveryButtonStayBounded) {
    const int games = tess::testing::EnvInt("TESSERA_ENDURANCE_GAMES", 9);
    const int maxPieces =
        std::clamp(tess::testing::EnvInt("TESSERA_ENDURANCE_MAX_PIECES", 5), 3, 18);
    tess::testing::GameHost::StartGame(20261222);
    if (HasFatalFailure()) return;
    size_t logStart = Log::Lines().size();

    tess::testing::GameHost host;
    auto run = [&](const std::string& text) {
        std::string err;
        auto s = ParseScenario(text, "endurance", err);
        ASSERT_TRUE(s) << err;
        ASSERT_TRUE(RunScenario(*s, host, err)) << err << "\n" << text;
    };
    const char* kinds[] = {"Btn_Jigsaw", "Btn_Logic", "Btn_Mosaic"};
    const char* kindPictures[] = {"jigsaw_lake", "logic_tiles", "mosaic_meadow"};
    // From the game menu: set the piece count, then start the kind's first picture.
    auto startFromGameMenu = [&](int kind, int pieces) {
        std::string text = "frames 2\n";
        int now = Game::piecesX;
        if (now < 3) {
            text += "click Btn_Plus\n";
            now = 3;
        }
        for (; now < pieces; ++now)
            text += "click Btn_Plus\n";
        for (; now > pieces; --now)
            text += "click Btn_Minus\n";
        text += std::string("click Thumb_") + kindPictures[kind] + "\n";
        run(text);
    };

    run("frames 2\nclick Btn_Play\nframes 3\n");
    std::optional<Counts> baseline;
    int kind = 0;
    int picks = 1;
    run(std::string("click ") + kinds[kind] + "\nframes 3\n");
    startFromGameMenu(kind, 3);
    for (int g = 0; g < games; ++g) {
        if (HasFatalFailure()) return;
        run("solve 900\nwait 1\n");
        if (ads::InterstitialShowing()) run("tap 640 200\nframes 2\n");
        run("frames 30\n"); // the game-over window finishes its reveal
        Counts c = Now();
        std::printf("game %3d: kind %d, %2dx%-2d objects %zu textures %d materials %d banners %d\n",
                    g + 1, kind + 1, Game::piecesX, Game::piecesY, c.objects, c.textures,
                    c.materials, c.banners);
        // The game-over screen of a 3 x 3 board is the same every time: take it as the measure.
        if (Game::piecesX == 3 && kind == 0) {
            if (!baseline)
                baseline = c;
            else
                EXPECT_EQ(c, *baseline) << "after game " << g + 1;
        }
        EXPECT_LE(c.banners, 4) << "after game " << g + 1;
        // Stepping by 7 (prime to the 16 counts of 3..18) visits every count in turn.
        auto nextPieces = [&] { return 3 + (picks++ * 7) % (maxPieces - 2); };
        switch (g % 4) {
        case 0:
            run("click Btn_Replay\n");
            break;
        case 1:
            run("click Btn_NextPic\n");
            break;
        case 2:
            run("click Btn_GameMenu\n");
            startFromGameMenu(kind, nextPieces());
            break;
        case 3:
            kind = (kind + 1) % 3;
            run(std::string("click Btn_MainMenu\nframes 3\nclick ") + kinds[kind] + "\nframes 3\n");
            startFromGameMenu(kind, (g / 4) % 3 == 0 ? 3 : nextPieces());
            break;
        }
    }
    for (size_t i = logStart; i < Log::Lines().size(); ++i)
        EXPECT_EQ(Log::Lines()[i].find("Exception"), std::string::npos) << Log::Lines()[i];
    Engine::Reset();
}
