#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "util/FPS.h"

using namespace tess;

namespace {

struct FPSTest : ::testing::Test {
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
    EXPECT_EQ(label->text, "0");
    Engine::Frame(1 / 60.0f);
    EXPECT_EQ(label->text, "FPS: 61\n1080x1920 (420)\nver 226r");
}

TEST_F(FPSTest, LongFrameCarriesItsExcessIntoTheNextInterval) {
    Screen::dpi = 2.5f;
    Engine::Frame(2.5f);
    EXPECT_EQ(label->text, "FPS: 1\n1080x1920 (2.5)\nver 226r");
    Screen::dpi = 0;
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
