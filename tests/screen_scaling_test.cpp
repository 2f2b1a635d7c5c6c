/*
 * Sets the screen's size and density, runs an engine frame and compares the fit that the UI root
 * works out with the rectangle and scale it gives its own object. The fit is kept in static
 * members of UIRoot and so outlives a test, which is why the fixture clears it before and after
 * each one. The order is always screen, frame, check, because the fit is made during the frame.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"

using namespace tess;

namespace {

constexpr float kFrame = 1 / 60.0f;

struct ScreenScalingTest : ::testing::Test {
    // Read while the fixture is constructed, before SetUp, so TearDown can put back the
    // process-wide values a case overwrites.
    int savedWidth = Screen::width, savedHeight = Screen::height;
    float savedDpi = Screen::dpi;
    UIRoot* root = nullptr;
    RectNode* rect = nullptr;

    void SetUp() override {
        Engine::Reset();
        ForgetFit();
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Object* node = Object::Create("UIRoot", canvas);
        rect = node->AddComponent<RectNode>(); // point anchors: its size is its sizeDelta
        root = node->AddComponent<UIRoot>();
    }
    void TearDown() override {
        Engine::Reset();
        ForgetFit();
        Screen::width = savedWidth;
        Screen::height = savedHeight;
        Screen::dpi = savedDpi;
    }
    // The fit is shared by the whole run; each case starts as the first root of a fresh run.
    static void ForgetFit() {
        UIRoot::size = 0;
        UIRoot::width = UIRoot::height = 0;
        UIRoot::screenWidth = UIRoot::screenHeight = 0;
    }
    static void SetScreen(int w, int h, float dpi = 160) {
        Screen::width = w;
        Screen::height = h;
        Screen::dpi = dpi;
    }
    // The last two checks read the live Screen, so call this before the screen is changed again.
    void ExpectCanvas(float size, int w, int h) const {
        EXPECT_FLOAT_EQ(UIRoot::size, size);
        EXPECT_EQ(UIRoot::width, w);
        EXPECT_EQ(UIRoot::height, h);
        EXPECT_EQ(rect->sizeDelta, (Vec2{float(w), float(h)}));
        EXPECT_EQ(root->object()->localScale, (Vec3{size, size, 1}));
        EXPECT_EQ(UIRoot::screenWidth, Screen::width);
        EXPECT_EQ(UIRoot::screenHeight, Screen::height);
    }
};

TEST_F(ScreenScalingTest, FirstFrameFitsTheCanvasToTheScreen) {
    struct Case {
        int w, h;
        float dpi;
        float size;
        int cw, ch;
    };
    const Case cases[] = {
        {1080, 1920, 160, 1920 / 700.0f, 392, 700}, // 393.75 truncated, made even
        {1920, 1080, 160, 1920 / 700.0f, 700, 392},
        {480, 800, 160, 800 / 700.0f, 418, 698}, // 800 / size is 699.99994 in single precision
        {600, 620, 160, 620 / 700.0f, 676, 700},
        {640, 480, 160, 1, 640, 480},
        {701, 400, 160, 701 / 700.0f, 700, 398},
        {1080, 1920, 10, 1, 1080, 1920}, // density not above 10: never scaled up
        {1080, 1920, 0, 1, 1080, 1920},  // density unknown
        {625, 300, 160, 1, 624, 300},    // bounds are strict
        {400, 700, 160, 1, 400, 700},
        {641, 481, 160, 1, 640, 480},
    };
    // At 701x400 the size is 701 / 700, about 1.0014; 400 divided by it is 399.4, cut to 399 and
    // lowered to the even 398. At 600x620 the size is below 1, so the canvas is larger than the
    // screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " dpi " << c.dpi);
        ForgetFit();
        SetScreen(c.w, c.h, c.dpi);
        EXPECT_EQ(UIRoot::size, 0);
        Engine::Frame(kFrame);
        ExpectCanvas(c.size, c.cw, c.ch);
    }
}

TEST_F(ScreenScalingTest, RefitsOnlyInTheFrameTheScreenChanges) {
    SetScreen(1080, 1920);
    Engine::Frame(kFrame);
    ExpectCanvas(1920 / 700.0f, 392, 700);

    rect->sizeDelta = {1, 1}; // left alone while the screen stays the same
    Engine::Frame(kFrame);
    // A refit in this frame would have replaced the marker with 392 x 700.
    EXPECT_EQ(rect->sizeDelta, (Vec2{1, 1}));

    SetScreen(1920, 1080); // the device turns
    Engine::Frame(kFrame);
    ExpectCanvas(1920 / 700.0f, 700, 392);
}

TEST_F(ScreenScalingTest, LaterRootKeepsItsRectangleUntilTheScreenChanges) {
    SetScreen(1920, 1080);
    Engine::Frame(kFrame);
    Object* second = Object::Create("Second");
    auto* secondRect = second->AddComponent<RectNode>();
    second->AddComponent<UIRoot>();
    Engine::Frame(kFrame);
    // The fit for this screen was already made, so the new root keeps its starting values; a refit
    // would give 700 x 392 and a scale of about 2.74.
    EXPECT_EQ(secondRect->sizeDelta, (Vec2{100, 100}));
    EXPECT_EQ(second->localScale, (Vec3{1, 1, 1}));
}

} // namespace
