/*
 * Drives UIGroup through its show and hide requests and checks what reaches the fader, the
 * animator, the callbacks and the banner ads. A request changes the wanted state at once, but its
 * effect comes in a later frame, after its delay, and only if the state still stands then. So the
 * tests call Show() or Hide(), run frames, and read opacity, interactable and the trace of
 * callback tags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "ui/UIGroup.h"
#include "ui/UIRoot.h"

using namespace tess;

namespace {

constexpr float kFrame = 1 / 60.0f;

struct UIGroupTest : ::testing::Test {
    // Tags in the order in which their callbacks ran; Note() makes callbacks that write here.
    std::vector<std::string> trace;

    void SetUp() override {
        Engine::Reset();
        Log::Clear();
    }
    // Drops the groups, with the callbacks they hold, while the trace those callbacks point to
    // still exists.
    void TearDown() override { Engine::Reset(); }

    // A live group on its own object; its creation step marks it shown and starts its reveal.
    UIGroup* MakeGroup(bool withAnimator = false) {
        Object* o = Object::Create("Group");
        o->AddComponent<Fader>();
        // Fader and animator go on before the group, whose creation step runs as it is added and
        // picks them up.
        if (withAnimator) o->AddComponent<Animator>();
        return o->AddComponent<UIGroup>();
    }
    Callback Note(std::string tag) {
        return [this, tag] { trace.push_back(tag); };
    }
    CallbackList List(std::vector<Callback> cbs) {
        return std::make_shared<std::vector<Callback>>(std::move(cbs));
    }
    static void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            Engine::Frame(kFrame);
    }
};

// The group counts as shown from the start, yet stays invisible and refuses input until its first
// frame.
TEST_F(UIGroupTest, CreationHidesAtOnceAndRevealsNextFrame) {
    UIGroup* g = MakeGroup();
    ASSERT_TRUE(g->cg);
    EXPECT_TRUE(g->show);
    EXPECT_EQ(g->cg->opacity, 0);
    EXPECT_FALSE(g->cg->interactable);
    Engine::Frame(kFrame);
    EXPECT_EQ(g->cg->opacity, 1);
    EXPECT_TRUE(g->cg->interactable);
}

TEST_F(UIGroupTest, RevealWithdrawnDuringItsDelayDoesNothing) {
    UIGroup* g = MakeGroup();
    Engine::Frame(kFrame);
    g->Hide({0.0f});
    Engine::Frame(kFrame);
    ASSERT_EQ(g->cg->opacity, 0);

    // The hide at 0.2 s wins over the earlier show at 0.5 s. One second of frames passes both
    // delays, so a reveal that ignored the newer state would be caught.
    g->Show({0.5f, List({Note("shown")})});
    g->Hide({0.2f});
    Frames(1.0f);
    EXPECT_EQ(g->cg->opacity, 0);
    EXPECT_FALSE(g->cg->interactable);
    EXPECT_TRUE(trace.empty());
}

// Callbacks join the hide list when Hide() is called, not when it takes effect, so a withdrawn
// hide leaves them waiting.
TEST_F(UIGroupTest, ConcealWithdrawnDuringItsDelayKeepsItsCallbacksForTheNextOne) {
    UIGroup* g = MakeGroup();
    Engine::Frame(kFrame);
    g->Hide({0.5f, List({Note("queued")})});
    g->Show({0.0f});
    Frames(1.0f);
    EXPECT_EQ(g->cg->opacity, 1);
    EXPECT_TRUE(g->cg->interactable);
    EXPECT_TRUE(trace.empty());

    g->Hide({0.0f});
    Engine::Frame(kFrame);
    EXPECT_EQ(g->cg->opacity, 0);
    EXPECT_EQ(trace, std::vector<std::string>{"queued"});
}

TEST_F(UIGroupTest, HideListGrowsAndRunsWholeAtEveryConceal) {
    UIGroup* g = MakeGroup();
    g->AddOnClose(Note("added"));
    Engine::Frame(kFrame);

    g->Hide({0.0f, List({Note("first"), Callback{}})});
    g->Hide({0.0f, List({Note("ignored")})}); // already hidden: dropped with its callbacks
    Engine::Frame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"added", "first"}));

    trace.clear();
    g->Show({0.0f});
    Engine::Frame(kFrame);
    g->Hide({0.0f, List({Note("second")})});
    Engine::Frame(kFrame);
    // The empty callback stands between "first" and "second" in the list by now, so reaching
    // "second" shows that it is passed over.
    EXPECT_EQ(trace, (std::vector<std::string>{"added", "first", "second"}));
}

// Unlike the hide list, the show list is replaced, not extended, and only by a Show() that finds
// the group hidden.
TEST_F(UIGroupTest, ShowListIsKeptUntilAHiddenGroupGetsANewOne) {
    UIGroup* g = MakeGroup();
    g->Show({0.0f, List({Note("replacement")})}); // already shown: ignored
    Engine::Frame(kFrame);
    EXPECT_TRUE(trace.empty());

    g->Hide({0.0f});
    Engine::Frame(kFrame);
    g->Show({0.0f, List({Note("a")})});
    Engine::Frame(kFrame);
    g->Hide({0.0f});
    Engine::Frame(kFrame);
    g->Show({0.0f}); // no list given: the earlier one runs again
    Engine::Frame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a"}));
}

// With an animator the group sets the two flags, which stay opposite, and still switches input
// itself.
TEST_F(UIGroupTest, AnimatorPlaysTransitionsAndOpacityIsLeftToIt) {
    UIGroup* g = MakeGroup(true);
    ASSERT_TRUE(g->anim);
    Engine::Frame(kFrame);
    EXPECT_TRUE(g->anim->GetBool("show"));
    EXPECT_FALSE(g->anim->GetBool("hide"));
    EXPECT_TRUE(g->cg->interactable);
    g->Hide({0.0f});
    Engine::Frame(kFrame);
    EXPECT_FALSE(g->anim->GetBool("show"));
    EXPECT_TRUE(g->anim->GetBool("hide"));
    EXPECT_FALSE(g->cg->interactable);
}

TEST_F(UIGroupTest, EachGroupRequestsABannerAndReleasesItWhenDestroyed) {
    // The ad counters outlive a test, so only differences from these starting values are checked.
    const int alive = ads::Stats().bannersAlive;
    const int requested = ads::Stats().bannersRequested;
    Object* window = Object::Create("Window");
    // While the window is inactive neither creation step runs, so no banner is requested before
    // the whole tree is built.
    window->SetActive(false);
    window->AddComponent<Fader>();
    window->AddComponent<UIGroup>();
    Object* part = Object::Create("Part", window);
    part->AddComponent<Fader>();
    part->AddComponent<UIGroup>();
    window->SetActive(true); // both groups run their creation step now
    EXPECT_EQ(ads::Stats().bannersRequested, requested + 2);
    EXPECT_EQ(ads::Stats().bannersAlive, alive + 2);
    ASSERT_TRUE(window->GetComponent<UIGroup>()->bannerView);
    EXPECT_TRUE(window->GetComponent<UIGroup>()->bannerView->IsLoaded());

    window->GetComponent<UIGroup>()->Remove();
    EXPECT_EQ(ads::Stats().bannersAlive, alive + 2); // removal waits for the end of the frame
    Engine::Frame(kFrame);
    // Removing the window destroys its child too, so both banners are released.
    EXPECT_EQ(ads::Stats().bannersAlive, alive);
}

TEST_F(UIGroupTest, FailingCallbackEndsThatConcealOnly) {
    UIGroup* g = MakeGroup();
    Engine::Frame(kFrame);
    // The exception skips the rest of the list, so "after" is not noted, but the group is still
    // hidden and the error text is logged.
    g->Hide({0.0f, List({[] { throw std::runtime_error("boom"); }, Note("after")})});
    Engine::Frame(kFrame);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(g->cg->opacity, 0);
    bool logged = false;
    for (const std::string& line : Log::Lines())
        logged = logged || line.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
