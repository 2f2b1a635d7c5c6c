/*
 * Feeds frames of chosen lengths to the frame counter and compares its label text exactly. The
 * number shown is the count of frames in an interval that ends once more than one second has built
 * up, followed by the screen size and dpi at that moment. The last test covers showing and hiding,
 * which leaves the counting alone.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "util/FPS.h"

using namespace tess;

namespace {

struct FPSTest : ::testing::Test {
    // Saved when the fixture is constructed, before SetUp overwrites the shared screen values, so
    // TearDown can put them back.
    int savedWidth = Screen::width, savedHeight = Screen::height;
    float savedDpi = Screen::dpi;
    Label* label = nullptr;

    void SetUp() override {
        Engine::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        Screen::dpi = 420;
        Object* o = Object::Create("FPS");
        label = o->AddComponent<Label>();
        label->text = "authored";
        o->AddComponent<FPS>()->label = label;
    }
    void TearDown() override {
        Engine::Reset();
        Screen::width = savedWidth;
        Screen::height = savedHeight;
        Screen::dpi = savedDpi;
    }
};

TEST_F(FPSTest, SteadyFramesEndTheFirstIntervalOnTheSixtyFirst) {
    for (int i = 0; i < 60; ++i)
        Engine::Frame(1 / 60.0f);
    // Sixty frames do not get past one second, so the label still has its starting 0, which has
    // replaced the authored text.
    EXPECT_EQ(label->text, "0");
    Engine::Frame(1 / 60.0f);
    EXPECT_EQ(label->text, "FPS: 61\n1080x1920 (420)\nver 226r");
}

TEST_F(FPSTest, LongFrameCarriesItsExcessIntoTheNextInterval) {
    Screen::dpi = 2.5f;
    Engine::Frame(2.5f);
    EXPECT_EQ(label->text, "FPS: 1\n1080x1920 (2.5)\nver 226r");
    Screen::dpi = 0;
    // Ending an interval takes off one second, not the whole time: 2.5 leaves 1.5, then 1.51
    // leaves 0.51.
    Engine::Frame(0.01f); // 1.5 s carried over: ends at once again
    EXPECT_EQ(label->text, "FPS: 1\n1080x1920 (0)\nver 226r");
    label->text = "unchanged";
    Engine::Frame(0.01f); // 0.52 s now
    EXPECT_EQ(label->text, "unchanged");
}

TEST_F(FPSTest, ExactlyOneSecondDoesNotEndTheInterval) {
    Engine::Frame(0.5f);
    Engine::Frame(0.5f);
    EXPECT_EQ(label->text, "0");
    Engine::Frame(0.001f);
    EXPECT_EQ(label->text, "FPS: 3\n1080x1920 (420)\nver 226r");
}

} // namespace

TEST_F(FPSTest, TheLabelShowsOnlyWhenAskedForAndF3TogglesIt) {
    struct Step {
        bool press;
        bool shownAfter;
    } steps[] = {{false, false}, {true, true}, {false, true}, {true, false}};
    FPS::shown = false;
    for (const Step& s : steps) {
        if (s.press) Input::PressKey(Key::F3);
        Engine::Frame(1 / 60.0f);
        // Ends the key press, so the step without a key finds the label as F3 left it.
        Input::EndFrame();
        EXPECT_EQ(label->enabled, s.shownAfter) << (s.press ? "F3" : "no key");
    }
    Input::PressKey(Key::Escape); // another key leaves it
    Engine::Frame(1 / 60.0f);
    Input::EndFrame();
    EXPECT_FALSE(label->enabled);
    for (int i = 0; i < 61; ++i)
        Engine::Frame(1 / 60.0f);
    // Five frames ran before these 61. The text dates from the 61st of the 66, and the five after
    // it are too few to end another interval.
    EXPECT_EQ(label->text, "FPS: 61\n1080x1920 (420)\nver 226r") << "it counts while hidden";
    FPS::shown = true; // what --fps does before the first frame
    Engine::Frame(1 / 60.0f);
    EXPECT_TRUE(label->enabled);
    FPS::shown = false;
}
