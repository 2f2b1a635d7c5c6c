// The random input storm: a game of a random kind and size takes random taps, drags, presses
// without releases, resizes, keys, loads of any template and short solves; then, with the windows
// the storm opened taken away, the board must still be played to its end. Nothing may fail on the
// way. TESSERA_STORM_SEEDS sets the number of seeds (default 3), TESSERA_STORM_FIRST the first
// seed (default 1001), TESSERA_STORM_STEPS the storm's length per seed (default 60).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "boards/Board.h"
#include "boards/BoardBase.h"
#include "game_host.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"

namespace tess::testing {
namespace {

struct Shape {
    int w, h;
};
// Every shape the game must stand: the usual ones, tiny, huge, portrait.
const Shape kShapes[] = {{1280, 720}, {800, 600}, {1080, 1920}, {2400, 1080}, {200, 150},
                         {320, 240},  {600, 880}, {3840, 2160}, {100, 80},    {2560, 720}};
const char* kTemplates[] = {"Board_Puzzle", "Board_PuzzleLogic", "Board_Mosaic", "Group",
                            "ShellBoard",   "UIImageItem",       "Win_Board",    "Win_GameMenu",
                            "Win_GameOver", "Win_MainMenu",      "NoSuchThing"};
const char* kKinds[] = {"Btn_Jigsaw", "Btn_Logic", "Btn_Mosaic"};
const char* kPictures[] = {"Thumb_jigsaw_lake", "Thumb_logic_tiles", "Thumb_mosaic_meadow"};

// One line of the storm, from the storm's own generator (the game's is seeded apart).
std::string StormLine(std::mt19937& rng) {
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    auto x = [&] { return std::to_string(pick(Screen::width)); };
    auto y = [&] { return std::to_string(pick(Screen::height)); };
    switch (pick(13)) {
    case 0:
    case 1:
        return "tap " + x() + " " + y();
    case 2:
    case 3:
    case 4:
        return "drag " + x() + " " + y() + " " + x() + " " + y() + " " +
               std::to_string(1 + pick(6));
    case 5:
        return "press " + x() + " " + y() + "\nmove " + x() + " " + y();
    case 6:
        return "move " + x() + " " + y();
    case 7:
        return "release " + x() + " " + y();
    case 8: {
        const Shape s = kShapes[pick(int(std::size(kShapes)))];
        return "screen " + std::to_string(s.w) + " " + std::to_string(s.h) + "\nframes 2";
    }
    case 9:
        return std::string("load ") + kTemplates[pick(int(std::size(kTemplates)))];
    case 10:
        return "solve " + std::to_string(1 + pick(3));
    case 11: {
        // The pause window opens and closes on these, in the middle of a drag too.
        const char* keys[] = {"Escape", "AC Back", "F3"};
        return std::string("key ") + keys[pick(3)];
    }
    default:
        return "frames " + std::to_string(1 + pick(20));
    }
}

// The built board in play, if any.
BoardBase* BoardInPlay() {
    for (Scene* sc : Engine::Scenes())
        for (size_t i = 0; i < sc->RootCount(); ++i)
            for (BoardBase* b : sc->Root(i)->GetComponentsInChildren<BoardBase>())
                if (b->Playing() && b->object()->activeInHierarchy()) return b;
    return nullptr;
}

TEST(Storm, RandomInputLeavesEveryBoardPlayable) {
    const int seeds = EnvInt("TESSERA_STORM_SEEDS", 3);
    const int first = EnvInt("TESSERA_STORM_FIRST", 1001);
    const int steps = EnvInt("TESSERA_STORM_STEPS", 60);
    for (int seed = first; seed < first + seeds; ++seed) {
        SCOPED_TRACE("storm seed " + std::to_string(seed));
        Log::Clear(); // only this storm's lines are judged
        GameHost::StartGame(uint32_t(seed));
        if (HasFatalFailure()) return;
        GameHost host;
        std::mt19937 rng{uint32_t(seed)};
        std::string why;
        const int kind = int(rng() % 3);
        std::string start = "frames 2\nclick Btn_Play\nframes 3\nclick " +
                            std::string(kKinds[kind]) + "\nframes 3\n";
        for (int plus = int(rng() % 5); plus > 0; --plus)
            start += "click Btn_Plus\n";
        start += std::string("click ") + kPictures[kind] + "\nwait 0.3\n";
        ASSERT_TRUE(host.Run(start, why)) << why;

        std::string played;
        for (int i = 0; i < steps; ++i) {
            const std::string line = StormLine(rng);
            played += line + "\n";
            // A short solve may run out of time and a press may land nowhere: only a failure of
            // another kind counts.
            if (!host.Run(line, why) && line.rfind("solve", 0) != 0)
                FAIL() << why << "\nafter:\n" << played;
        }

        // Take away what the storm opened over the board, let go of the pointer, and finish.
        ASSERT_TRUE(host.Run("release 10 10\nscreen 1280 720\nframes 2", why)) << why;
        if (UIRoot* root = UIRoot::instance())
            for (Object* w : root->object()->Children())
                if (w->name != "Win_Board") Engine::DestroyImmediate(w);
        if (ads::InterstitialShowing()) {
            ASSERT_TRUE(host.Run("tap 640 360\nframes 2", why));
        }
        Board::paused = false;
        if (BoardBase* board = BoardInPlay()) {
            if (!host.Run("solve 900", why)) {
                ADD_FAILURE() << why << "\nafter:\n" << played;
                std::string ignored;
                host.Run("dump storm-" + std::to_string(seed) + ".json", ignored);
            }
            EXPECT_TRUE(board->gameover);
        }
        for (const std::string& l : Log::Lines())
            EXPECT_EQ(l.find("Exception"), std::string::npos) << l << "\nafter:\n" << played;
        Engine::Reset();
    }
}

} // namespace
} // namespace tess::testing
