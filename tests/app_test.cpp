/*
 * Tests the command line options and the scenario scripts that drive the game. A script is parsed
 * into numbered lines first, and RunScenario then plays them against a ScenarioHost. The hosts
 * here draw nothing: they count frames and quits, note keys, or throw from LoadWindow on request.
 * Error messages are mostly compared whole, so a change of wording, file name or line number in
 * the parsers or the runner shows up here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "Options.h"
#include "Scenario.h"
#include "platform/Input.h"

using namespace tess;

TEST(ScenarioParse, AcceptsEveryCommandAndComments) {
    std::string src = "# a comment\n"
                      "frames 3\n"
                      "wait 0.5   # trailing comment\n"
                      "press 10 20\nmove 11 21\nrelease 12 22\ntap 5 5\n"
                      "drag 1 2 3 4\ndrag 1 2 3 4 7\n"
                      "click Btn_Play\nclick UIRoot/Win_MainMenu/Btn_Jigsaw\n"
                      "screen 1080 1920 420\nscreen 640 480\n"
                      "load 7\nsolve\nsolve 30\n"
                      "dump out.json\nscreenshot shot one.png\nkey AC Back\n\n";
    std::string error;
    auto s = ParseScenario(src, "f.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->lines.size(), 18u);
    EXPECT_EQ(s->lines[0].line, 2);
    EXPECT_EQ(s->lines[7].nums, (std::vector<double>{1, 2, 3, 4, 7}));
    EXPECT_EQ(s->lines[9].text, "UIRoot/Win_MainMenu/Btn_Jigsaw");
    // The text of screenshot and key runs to the end of the line, so names may hold spaces.
    EXPECT_EQ(s->lines[16].text, "shot one.png");
    EXPECT_EQ(s->lines[17].cmd, Cmd::Key);
    EXPECT_EQ(s->lines[17].text, "AC Back");
}

TEST(ScenarioParse, RejectsBadLinesNamingFileAndLine) {
    // The cases cover missing, malformed, surplus and out-of-range arguments: 0 fails where the
    // range starts at 1, and 2.5 where a whole number is needed.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 1", "f.txt:2: unknown command 'jump'"},
        {"press 10", "f.txt:2: missing argument: press X Y"},
        {"press 10 abc", "f.txt:2: 'abc' is not a number: press X Y"},
        {"tap 1 2 3", "f.txt:2: too many arguments: tap X Y"},
        {"frames -1", "f.txt:2: frames needs a whole number from 0 to 10000000"},
        {"frames 2.5", "f.txt:2: frames needs a whole number from 0 to 10000000"},
        {"click", "f.txt:2: missing argument: click NAME"},
        {"screen 0 100", "f.txt:2: screen needs a width and height from 1 to 16384"},
        {"drag 1 2 3 4 0", "f.txt:2: drag needs a whole number of moves from 1 to 10000"},
        {"solve -3", "f.txt:2: solve needs seconds above 0, at most 1000000"},
        {"wait nan", "f.txt:2: 'nan' is not a number: wait S"},
        {"dump", "f.txt:2: missing argument: dump FILE"},
        {"key", "f.txt:2: missing argument: key NAME"},
        {"wheel 10 20", "f.txt:2: missing argument: wheel X Y N"},
        {"wheel 10 20 1.5", "f.txt:2: wheel needs a whole number of steps from -1000 to 1000"},
        {"pinch 10 20 0 100", "f.txt:2: pinch needs finger distances from 1 to 100000 pixels"},
        {"pinch 10 20 50 100 0", "f.txt:2: pinch needs a whole number of frames from 1 to 10000"},
        {"pinch 10 20 50 100 5 6", "f.txt:2: too many arguments: pinch X Y D1 D2 [N]"},
    };
    for (auto& c : cases) {
        std::string error;
        // A good line goes first, so that the 2 in the message shows the lines are counted and not
        // always given as 1.
        auto s = ParseScenario(std::string("frames 1\n") + c.line + "\n", "f.txt", error);
        EXPECT_FALSE(s) << c.line;
        EXPECT_EQ(error, c.message);
    }
}

TEST(Options, ParsesTheContractAndRejectsBadOptions) {
    std::string error;
    auto o = ParseOptions({"--headless", "--screen", "1080x1920", "--dpi", "420", "--seed", "9",
                           "--dt", "0.02", "--script", "s.txt", "--log", "l.txt"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
    // dpi, seed and dt are read by dereferencing them, which is valid here since each option was
    // given.
    EXPECT_FLOAT_EQ(*o->dpi, 420);
    EXPECT_EQ(*o->seed, 9u);
    EXPECT_FLOAT_EQ(*o->dt, 0.02f);
    EXPECT_EQ(o->script, "s.txt");

    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--screen", "big"}, "bad value for --screen: 'big' (expected WxH, e.g. 1280x720)"},
        {{"--screen", "0x720"}, "bad value for --screen: '0x720' (expected WxH, e.g. 1280x720)"},
        {{"--seed", "-1"}, "bad value for --seed: '-1' (expected a non-negative integer)"},
        {{"--dt", "0"}, "bad value for --dt: '0' (expected seconds above 0, at most 10)"},
        {{"--script"}, "option --script needs a value"},
        {{"--script", ""}, "bad value for --script: an empty file name"},
        {{"--log", ""}, "bad value for --log: an empty file name"},
    };
    for (auto& c : cases) {
        // Cleared so that a message left from the case before cannot pass for this one.
        error.clear();
        EXPECT_FALSE(ParseOptions(c.args, error));
        EXPECT_EQ(error, c.message);
    }
}

namespace {
// Notes which of the game's keys were down in each frame it runs.
class KeyHost : public ScenarioHost {
  public:
    // One entry for each frame run, empty when none of the probed keys went down in it.
    std::vector<std::vector<Key>> frames;
    void RunFrame() override {
        std::vector<Key> down;
        for (Key k : {Key::Other, Key::Escape, Key::Back, Key::F3})
            if (Input::GetKeyDown(k)) down.push_back(k);
        frames.push_back(down);
        // The host ends the input frame itself; without this a key would still count as down in
        // the next frame.
        Input::EndFrame();
    }
    bool Screenshot(const std::string&) override { return true; }
    void SetScreen(int, int, std::optional<float>) override {}
    float FrameTime() const override { return 1.0f / 60.0f; }
    bool LoadWindow(const std::string&, std::string&) override { return true; }
};
} // namespace

TEST(ScenarioRun, KeysArriveByTheirNamesForOneFrameAndUnknownNamesFailTheirLine) {
    std::string error;
    auto s =
        ParseScenario("key Escape\nframes 1\nkey AC Back\nkey F3\nkey Space\n", "k.txt", error);
    ASSERT_TRUE(s) << error;
    KeyHost host;
    ASSERT_TRUE(RunScenario(*s, host, error)) << error;
    using K = std::vector<Key>;
    // Each key line runs a frame of its own, so four keys and one "frames 1" give five entries.
    // Space is a known name but not one of the game's keys and arrives as Other.
    EXPECT_EQ(host.frames,
              (std::vector<K>{{Key::Escape}, {}, {Key::Back}, {Key::F3}, {Key::Other}}));

    // Parsing accepts the unknown key name; it fails only when its line is run, after the first
    // line's frame.
    s = ParseScenario("frames 1\nkey Nonsense Key\nframes 1\n", "k.txt", error);
    ASSERT_TRUE(s) << error;
    KeyHost failing;
    EXPECT_FALSE(RunScenario(*s, failing, error));
    // rfind from position 0 tests how the message begins and lets more text follow the name.
    EXPECT_EQ(error.rfind("k.txt:2: key: unknown key name 'Nonsense Key'", 0), 0u) << error;
    EXPECT_EQ(failing.frames.size(), 1u) << "nothing runs for the failed line";
}

namespace {

// Counts the calls of Quit, so that a second closing would show as 2.
class QuitHost : public ScenarioHost {
  public:
    int frames = 0, quits = 0;
    void RunFrame() override { ++frames; }
    bool Screenshot(const std::string&) override { return true; }
    void SetScreen(int, int, std::optional<float>) override {}
    float FrameTime() const override { return 1.0f / 60.0f; }
    bool LoadWindow(const std::string&, std::string&) override { return true; }
    void Quit() override { ++quits; }
};

// A program around the runner whose window loading fails the way the test asks.
struct ThrowingHost : ScenarioHost {
    // Must be set before a scenario loads a window: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> fail;
    int frames = 0;
    void RunFrame() override { ++frames; }
    bool Screenshot(const std::string&) override { return true; }
    void SetScreen(int, int, std::optional<float>) override {}
    float FrameTime() const override { return 1.0f / 60; }
    bool LoadWindow(const std::string&, std::string&) override {
        fail();
        return true;
    }
};

} // namespace

TEST(ScenarioQuit, ClosesTheWindowOnceAndEndsTheScenarioThere) {
    std::string error;
    // If the runner went on after quit, the count of frames would reach 7 and the load would be
    // tried.
    auto s = ParseScenario("frames 2\nquit\nframes 5\nload Nowhere\n", "q.txt", error);
    ASSERT_TRUE(s) << error;
    QuitHost host;
    ASSERT_TRUE(RunScenario(*s, host, error)) << error;
    EXPECT_EQ(host.quits, 1);
    EXPECT_EQ(host.frames, 2) << "nothing after quit runs";
    EXPECT_FALSE(ParseScenario("quit 3\n", "q.txt", error));
    EXPECT_EQ(error, "q.txt:1: too many arguments: quit");
}

TEST(ScenarioRun, AnExceptionEscapingALineFailsThatLineAndStopsThere) {
    // A std::exception gives its own text as the reason; a thrown int has none to give, so the
    // runner supplies a fixed phrase.
    struct Case {
        const char* kind;
        std::function<void()> fail;
        const char* message;
    } cases[] = {
        {"std::exception", [] { throw std::runtime_error("no window root"); },
         "f.txt:2: load: no window root"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "f.txt:2: load: std::bad_alloc"},
        {"not a std::exception", [] { throw 42; }, "f.txt:2: load: an exception of unknown kind"},
    };
    for (auto& c : cases) {
        std::string error;
        auto s = ParseScenario("frames 1\nload Win_MainMenu\nframes 5\n", "f.txt", error);
        ASSERT_TRUE(s) << error;
        ThrowingHost host;
        host.fail = c.fail;
        EXPECT_FALSE(RunScenario(*s, host, error)) << c.kind;
        EXPECT_EQ(error, c.message) << c.kind;
        // One frame from the first line; the five after the failed line must not run.
        EXPECT_EQ(host.frames, 1) << c.kind;
    }
}
