/*
 * Tests the simulated ads through the engine's own frame loop: the adapters that report ready, the
 * banner strip at the bottom and the full-screen card that takes a tap before the UI does. The
 * fixture resets engine and input, fixes the screen size and installs the ads. Tests pass time
 * with Frame, send pointers with Tap, and read the outcome from ads::Stats, from
 * InterstitialShowing or from the list ads::Draw fills. Positions in a draw list count y down from
 * the top, while pointer positions count it up from the bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Ui.h"

using namespace tess;

namespace {

class Counter : public ComponentOf<Counter> {
  public:
    static constexpr const char* kTypeName = "Counter";
    int taps = 0;
    bool OnMessage(std::string_view op, const Args*) override {
        if (op != "Tap") return false;
        ++taps;
        return true;
    }
};

struct AdSdkTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Input::Reset();
        Screen::width = 800;
        Screen::height = 600;
        ads::Install();
    }
    void TearDown() override {
        // A card left up would swallow the taps of every later test.
        if (ads::InterstitialShowing()) Tap(1, 1);
        Engine::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    // Ends the input frame after the engine's, so a press or release counts as new in this one
    // frame only. A larger dt, such as 1.5, passes an ad's loading time in a single step.
    void Frame(float dt = 1.0f / 60) {
        Engine::Frame(dt);
        Input::EndFrame();
    }
    // Flips yTop because the pointer's y runs upwards: on a 600-high screen 1 becomes 599. Press
    // and release get a frame each, so the pointer is held across a frame's end.
    void Tap(float x, float yTop) {
        Input::SetPointer(x, Screen::height - yTop);
        Input::Press();
        Frame();
        Input::Release();
        Frame();
    }
};

} // namespace

TEST_F(AdSdkTest, InitializeReportsTheSimulatedAdapters) {
    std::vector<std::string> ready;
    ads::MobileAds::Initialize([&](const ads::InitializationStatus& s) {
        for (auto& [name, status] : s.adapters)
            if (status.state == ads::AdapterState::Ready) ready.push_back(name);
    });
    // Read straight after the call, so the callback must have run before Initialize returned.
    EXPECT_EQ(ready, (std::vector<std::string>{"PlaceholderBanner", "PlaceholderInterstitial"}));
    ads::MobileAds::Initialize(nullptr); // no callback: nothing to call
}

TEST_F(AdSdkTest, AnchoredAdaptiveHeightIsSevenPercentWithinTheServedRange) {
    // Seven percent is rounded and then kept from 32 to 90: 640 gives 44.8 and so 45, 1280 gives
    // 89.6 and so 90, 320 gives 22.4 and is raised to 32. A width of 0 stays at height 0 instead
    // of taking the minimum.
    struct Case {
        int width, height;
    } cases[] = {{1280, 90}, {800, 56}, {640, 45}, {320, 32}, {0, 0}};
    for (auto& c : cases) {
        ads::AdSize s = ads::AdSize::AnchoredAdaptiveLandscape(c.width);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height) << c.width;
    }
}

TEST_F(AdSdkTest, BannersAreCountedAndTheLatestVisibleOneIsDrawnAtTheBottom) {
    ads::Counters before = ads::Stats();
    auto first =
        std::make_unique<ads::BannerView>("unit", ads::AdSize{800, 56}, ads::AdPosition::Bottom);
    ads::BannerView second("unit", ads::AdSize{800, 40}, ads::AdPosition::Bottom);
    EXPECT_EQ(ads::Stats().bannersAlive, before.bannersAlive + 2);
    EXPECT_EQ(ads::Stats().bannersRequested, before.bannersRequested);
    DrawList out;
    ads::Draw(out);
    EXPECT_TRUE(out.empty()); // nothing loaded yet

    // Loaded in the reverse order of construction: the drawn top edge of 544 is 600 - 56, the
    // first banner's, so the latest load decides and not the latest construction.
    second.LoadAd({});
    first->LoadAd({});
    EXPECT_EQ(ads::Stats().bannersRequested, before.bannersRequested + 2);
    ads::Draw(out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].pos[0], (Vec2{0, 600}));   // bottom-left corner of the screen
    EXPECT_EQ(out[0].pos[2], (Vec2{800, 544})); // full width, the first banner's height

    // With the first hidden the second shows again without a new load, its top edge at 600 - 40 =
    // 560.
    first->Hide();
    out.clear();
    ads::Draw(out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].pos[2], (Vec2{800, 560}));

    // A second Destroy, and the destructor after it, must not lower the count again.
    first->Destroy();
    first->Destroy();
    EXPECT_EQ(ads::Stats().bannersAlive, before.bannersAlive + 1);
    first.reset();
    EXPECT_EQ(ads::Stats().bannersAlive, before.bannersAlive + 1);
    second.Destroy();
    out.clear();
    ads::Draw(out);
    EXPECT_TRUE(out.empty());
}

// A window resized (or a phone turned) after its banner was requested: an adaptive banner takes
// the height served at the new width, so a tiny window is not left mostly under a wide screen's
// banner; a banner of a fixed size keeps its own.
TEST_F(AdSdkTest, AdaptiveBannerFollowsTheScreenWidthAfterAResize) {
    Screen::width = 1280;
    Screen::height = 720;
    ads::BannerView adaptive("unit", ads::AdSize::AnchoredAdaptiveLandscape(Screen::width),
                             ads::AdPosition::Bottom);
    adaptive.LoadAd({});
    // Each strip is worked out from the new width, not from the 90 served at 1280: 200 gives 14,
    // raised to 32; 1080 gives 75.6, rounded to 76; 2400 gives 168, cut to 90.
    struct Case {
        int width, height, strip;
    } cases[] = {{200, 150, 32}, {800, 600, 56}, {1080, 1920, 76}, {2400, 1080, 90}};
    for (const Case& c : cases) {
        Screen::width = c.width;
        Screen::height = c.height;
        DrawList out;
        ads::Draw(out);
        ASSERT_FALSE(out.empty()) << c.width;
        EXPECT_EQ(out[0].pos[0], (Vec2{0, float(c.height)})) << c.width;
        EXPECT_EQ(out[0].pos[2], (Vec2{float(c.width), float(c.height - c.strip)})) << c.width;
        EXPECT_EQ(ads::BottomStripHeight(), c.strip) << c.width;
    }
    adaptive.Destroy();

    ads::BannerView fixed("unit", ads::AdSize{800, 40}, ads::AdPosition::Bottom);
    fixed.LoadAd({});
    Screen::width = 200;
    Screen::height = 150;
    DrawList out;
    ads::Draw(out);
    ASSERT_FALSE(out.empty());
    // The fixed banner keeps its 40 pixels of height, 150 - 40 = 110, but its drawn width follows
    // the screen's 200.
    EXPECT_EQ(out[0].pos[2], (Vec2{200, 110}));
}

TEST_F(AdSdkTest, InterstitialLoadsAfterASecondAndItsCardSwallowsOneTap) {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* counter = canvas->AddComponent<Counter>();
    Object* btn = Object::Create("Btn", canvas);
    // The button covers the whole canvas, so a tap anywhere that gets past the card reaches the
    // Counter on its parent.
    btn->AddComponent<RectNode>()->Stretch();
    auto* button = btn->AddComponent<Button>();
    button->targetType = "Counter";
    button->operation = "Tap";

    ads::Counters before = ads::Stats();
    ads::InterstitialAd ad("unit");
    EXPECT_FALSE(ad.IsLoaded());
    ad.LoadAd({});
    EXPECT_EQ(ads::Stats().interstitialsRequested, before.interstitialsRequested + 1);
    // 59 frames of 1/60 s make 0.983 s, just short of the second. Two more make 1.017 s, which
    // leaves room for rounding in the summed time.
    for (int i = 0; i < 59; ++i)
        Frame();
    EXPECT_FALSE(ad.IsLoaded()) << Time::time;
    ad.Show(); // too early: nothing shown
    EXPECT_FALSE(ads::InterstitialShowing());
    Frame();
    Frame();
    EXPECT_TRUE(ad.IsLoaded()) << Time::time;

    ad.Show();
    EXPECT_EQ(ads::Stats().interstitialsShown, before.interstitialsShown + 1);
    EXPECT_FALSE(ad.IsLoaded()); // shown once; the next one needs a load
    EXPECT_TRUE(ads::InterstitialShowing());
    Input::SetPointer(400, 300);
    EXPECT_TRUE(UI::IsPointerOverControl());
    DrawList out;
    ads::Draw(out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].pos[2], (Vec2{800, 0})); // covers the screen

    // Tap presses and releases in separate frames, and neither half may reach the button below the
    // card, whichever of them closes it.
    Tap(400, 300);
    EXPECT_EQ(counter->taps, 0);
    EXPECT_FALSE(ads::InterstitialShowing());
    Tap(400, 300);
    EXPECT_EQ(counter->taps, 1);

    // Press and release within one frame, as a quick tap can arrive.
    ad.LoadAd({});
    Frame(1.5f);
    ad.Show();
    Input::Press();
    Input::Release();
    Frame();
    EXPECT_FALSE(ads::InterstitialShowing());
    EXPECT_EQ(counter->taps, 1);
}

// The card's caption is drawn with the real font and must stay inside the card: on a narrow
// portrait phone the card is narrower than the caption at its usual size.
TEST_F(AdSdkTest, CardCaptionStaysInsideTheCardOnEveryScreenShape) {
    std::string error;
    ASSERT_TRUE(InstallBackendServices(error)) << error;
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {720, 1280}, {600, 1900}, {1080, 1920}, {320, 240}, {2400, 1080}};
    for (const Case& c : cases) {
        Screen::width = c.width;
        Screen::height = c.height;
        ads::InterstitialAd ad("unit");
        ad.LoadAd({});
        Frame(1.5f);
        ad.Show();
        ASSERT_TRUE(ads::InterstitialShowing());
        DrawList out;
        ads::Draw(out);
        // The screen's shade, the card's border and fill, then its caption.
        ASSERT_EQ(out.size(), 4u) << c.width;
        // Takes the smallest and largest corner coordinates, so it holds whatever order the
        // corners come in.
        auto bounds = [](const DrawItem& item) {
            float x0 = item.pos[0].x, x1 = x0, y0 = item.pos[0].y, y1 = y0;
            for (const Vec2& p : item.pos) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            return std::array<float, 4>{x0, y0, x1, y1};
        };
        auto card = bounds(out[1]), caption = bounds(out[3]);
        EXPECT_GT(caption[2] - caption[0], 0) << c.width;
        EXPECT_GE(caption[0], card[0]) << c.width << "x" << c.height;
        EXPECT_LE(caption[2], card[2]) << c.width << "x" << c.height;
        EXPECT_GE(caption[1], card[1]) << c.width << "x" << c.height;
        EXPECT_LE(caption[3], card[3]) << c.width << "x" << c.height;
        Tap(1, 1);
    }
}

TEST_F(AdSdkTest, BannerDrawsOverTheCanvasOnceHoweverOftenInstalled) {
    // The fixture has installed the ads already; a second registration would draw them twice and
    // break the sum of sizes checked below.
    ads::Install();
    UI::Install();
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Object* panel = Object::Create("Panel", canvas);
    panel->AddComponent<RectNode>()->Stretch();
    panel->AddComponent<ImageWidget>()->color = {0, 1, 0, 1};
    ads::BannerView banner("unit", ads::AdSize::AnchoredAdaptiveLandscape(800),
                           ads::AdPosition::Bottom);
    banner.LoadAd({});
    DrawList screen;
    Renderer::BuildScreen(screen);
    DrawList canvasOnly, adsOnly;
    UI::Draw(canvasOnly);
    ads::Draw(adsOnly);
    ASSERT_EQ(screen.size(), canvasOnly.size() + adsOnly.size());
    // Items later in the list lie on top: the green panel comes first and the banner's last item
    // ends the list.
    EXPECT_EQ(screen.front().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(screen.back().color, adsOnly.back().color);
}

TEST_F(AdSdkTest, ACardLeftUpDoesNotOutliveAnEngineReset) {
    ads::InterstitialAd ad("unit");
    ad.LoadAd({});
    Frame(1.5f);
    Frame();
    ad.Show();
    ASSERT_TRUE(ads::InterstitialShowing());
    // Reset has to clear the card and its hold on the input together, or later taps would still be
    // swallowed.
    Engine::Reset();
    EXPECT_FALSE(ads::InterstitialShowing());
    EXPECT_FALSE(ads::InputCaptured());
}
