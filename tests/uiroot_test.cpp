/*
 * Drives the window root through a small scene built in code and checks its child list, the
 * faders' opacity and the order of callbacks. The fixture registers window builders under "Store/"
 * names plus one scene, loads it and keeps the root it finds. Tests then call the static UIRoot
 * functions and step the engine by hand, because reveals, callbacks and removals land on later
 * frames, not inside the call. Engine state is global, so it is reset before and after each test,
 * and a pointer into the scene must not be used past a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ui/UIGroup.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"

using namespace tess;

namespace {

constexpr float kFrame = 1 / 60.0f;
// Loading this value finds "Store/42" and names the clone "42", so closing by string and closing
// by value can be tried on the same windows.
constexpr WindowName kOdd = static_cast<WindowName>(42);

// Notes what "SetData" brought and how visible the window was when it arrived.
class DataSink : public ComponentOf<DataSink> {
  public:
    static constexpr const char* kTypeName = "DataSink";
    // Both fields start at -1, which differs from the expected 7 and from opacity 0, so a message
    // that never arrived can't pass for one that did.
    int32_t got = -1;
    float opacityAtData = -1;
    bool OnMessage(std::string_view op, const Args* args) override {
        if (op != "SetData" || !args) return false;
        got = ArgAs<int32_t>(*args, 0);
        // Needs a Fader on the same object; BuildWindow supplies it through AddGroup.
        opacityAtData = object()->GetComponent<Fader>()->opacity;
        return true;
    }
    void Fields(FieldVisitor& v) override {
        v.Field("got", got);
        v.Field("opacityAtData", opacityAtData);
    }
};

// Hands its argument back so that BuildWindow can switch Spare off in the same expression.
Object* AddGroup(Object* o) {
    o->AddComponent<Fader>();
    o->AddComponent<UIGroup>();
    return o;
}

// A window with an active part and an inactive one, each with its own group; stretched over its
// parent with margins, or centred at an anchored position; authored at scale 2.
Object* BuildWindow(const std::string& name, bool stretch) {
    Object* w = Object::Create(name);
    w->localScale = {2, 2, 1};
    auto* rect = w->AddComponent<RectNode>();
    if (stretch) {
        // The four margins all differ, so a swapped side or corner shows up in the comparison.
        rect->Stretch({10, 20}, {30, 40});
    } else {
        rect->anchoredPosition = {50, -60, 0};
        rect->sizeDelta = {300, 200};
    }
    AddGroup(w);
    w->AddComponent<DataSink>();
    AddGroup(Object::Create("Part", w));
    AddGroup(Object::Create("Spare", w))->SetActive(false);
    return w;
}

struct UIRootTest : ::testing::Test {
    UIRoot* root = nullptr;
    std::vector<std::string> trace;

    void SetUp() override {
        Engine::Reset();
        Log::Clear();
        // The key carries the "Store/" prefix; callers of Load pass the bare name.
        Engine::RegisterTemplate("Store/TestWin", [] { return BuildWindow("TestWin", true); });
        Engine::RegisterTemplate("Store/TestPanel", [] { return BuildWindow("TestPanel", false); });
        // The real windows' templates are left alone: a value outside the enumeration names ours.
        Engine::RegisterTemplate("Store/42", [] { return BuildWindow("42", true); });
        Engine::RegisterScene("UIRootTest", [](Scene&) {
            Object* canvas = Object::Create("Canvas");
            canvas->AddComponent<Canvas>();
            Object* node = Object::Create("UIRoot", canvas);
            node->AddComponent<RectNode>()->Stretch();
            auto* r = node->AddComponent<UIRoot>();
            r->clearOnStart = true;
            // Stands for content placed in the scene by hand: with clearOnStart set it has to be
            // gone before windows are counted.
            Object::Create("Authored", node);
        });
        ASSERT_TRUE(Engine::LoadSceneNow("UIRootTest"));
        root = UIRoot::instance();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override { Engine::Reset(); }

    // The tag is copied into the callback because it runs frames after this call has returned.
    Callback Note(std::string tag) {
        return [this, tag] { trace.push_back(tag); };
    }
    // Keeps sibling order and repeated names; the closing test depends on both.
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> out;
        for (Object* c : root->object()->Children())
            out.push_back(c->name);
        return out;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(kFrame);
    }
};

TEST_F(UIRootTest, InitClearsAuthoredChildrenOnlyOnce) {
    EXPECT_TRUE(root->rt);
    Object* w = UIRoot::Load("TestWin"); // its load runs Init again
    Engine::Frame(kFrame);
    // Exactly one name is allowed: Authored must have gone, and the second Init must have spared
    // the new window.
    EXPECT_EQ(ChildNames(), std::vector<std::string>{"TestWin"});
    EXPECT_EQ(root->object()->Child(0), w);
}

TEST_F(UIRootTest, LoadPlacesTheCloneKeepingMarginsOrPositionAtScaleOne) {
    struct Case {
        const char* name;
        bool stretch;
    };
    for (Case c : {Case{"TestWin", true}, Case{"TestPanel", false}}) {
        SCOPED_TRACE(c.name);
        // The expected margins are read from the template itself, so they need not be repeated
        // here.
        RectNode* authored =
            Engine::LoadTemplate(std::string("Store/") + c.name)->GetComponent<RectNode>();
        Object* w = UIRoot::Load(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parent(), root->object());
        EXPECT_EQ(w->name, c.name);
        // The template is authored at scale 2, so a 1 here can only come from loading.
        EXPECT_EQ(w->localScale, (Vec3{1, 1, 1}));
        RectNode* rect = w->GetComponent<RectNode>();
        if (c.stretch) {
            EXPECT_EQ(rect->offsetMin(), authored->offsetMin());
            EXPECT_EQ(rect->offsetMax(), authored->offsetMax());
        } else {
            EXPECT_EQ(rect->anchoredPosition, (Vec3{50, -60, 0}));
        }
    }
}

TEST_F(UIRootTest, FreshWindowGetsItsDataAtOnceAndRevealsNextFrameWhateverTheDelay) {
    Object* w = UIRoot::Load("TestWin", 2.0f, {int32_t{7}});
    ASSERT_NE(w, nullptr);
    auto* sink = w->GetComponent<DataSink>();
    EXPECT_EQ(sink->got, 7);
    // No frame has run yet: the data reaches the window while it is still invisible, so it can
    // fill itself in before anyone sees it.
    EXPECT_EQ(sink->opacityAtData, 0);
    Engine::Frame(kFrame);
    EXPECT_EQ(w->GetComponent<Fader>()->opacity, 1);
    EXPECT_EQ(w->Find("Part")->GetComponent<Fader>()->opacity, 1);

    Object* plain = UIRoot::Load("TestWin", 2.0f);
    Engine::Frame(kFrame);
    EXPECT_EQ(plain->GetComponent<Fader>()->opacity, 1);
}

TEST_F(UIRootTest, ShowReachesInactivePartsAndHideLeavesThemAlone) {
    Object* w = UIRoot::Load("TestWin");
    Engine::Frame(kFrame);
    auto* part = w->Find("Part")->GetComponent<UIGroup>();
    auto* spare = w->Find("Spare")->GetComponent<UIGroup>();
    EXPECT_TRUE(spare->show); // marked by the window's creation step though it never ran its own
    UIRoot::Hide("TestWin", 0.0f, Note("hidden"));
    EXPECT_FALSE(w->GetComponent<UIGroup>()->show);
    EXPECT_FALSE(part->show);
    // Hide passes over the inactive part, whose flag keeps the value it got at creation.
    EXPECT_TRUE(spare->show);
    Engine::Frame(kFrame);
    EXPECT_EQ(trace, std::vector<std::string>{"hidden"});

    UIRoot::Show(w, 0.0f, Note("shown"));
    EXPECT_TRUE(part->show);
    Engine::Frame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"hidden", "shown"}));
    UIRoot::Hide("NoSuchWindow", 0.0f, Note("never")); // no child by that name: nothing happens
    Engine::Frame(kFrame);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(UIRootTest, CloseConcealsThenRemovesAndSecondCloseIsIgnored) {
    Object* w = UIRoot::Load("TestWin");
    Ref<Object> alive(w);
    Engine::Frame(kFrame);
    UIRoot::OnClose(w, Note("onClose-list"));
    UIRoot::Close(w, 0.1f, [&] {
        trace.push_back("closed");
        EXPECT_TRUE(alive); // the removal waits for the end of the frame
    });
    UIRoot::Close(w, 0.0f, Note("second"));
    Engine::Frame(kFrame);
    EXPECT_TRUE(alive);
    // With the frame above this makes seven, 7/60 or about 0.117 s, just past the 0.1 s asked for.
    Frames(6);
    EXPECT_FALSE(alive);
    EXPECT_EQ(trace, (std::vector<std::string>{"onClose-list", "closed"}));

    Object* hidden = UIRoot::Load("TestWin");
    Ref<Object> stays(hidden);
    Engine::Frame(kFrame);
    UIRoot::Hide(hidden);
    Engine::Frame(kFrame);
    // Closing a window that is already hidden does nothing: it stays a child and the callback is
    // dropped.
    UIRoot::Close(hidden, 0.0f, Note("never"));
    Frames(3);
    EXPECT_TRUE(stays);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(UIRootTest, ClosingByNameChoosesWholeNames) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void()> close;
        Names left;
    };
    // Every case starts from 42, TestWin, 42, TestPanel. Closing {"42", "TestWi"} takes both
    // windows named 42 and leaves TestWin, as part of a name is no match. Empty lists are taken
    // literally: closing none leaves all four, sparing none leaves nothing.
    std::vector<Case> cases{
        {"CloseAll", [] { UIRoot::CloseAll(); }, {}},
        {"Close names",
         [] {
             UIRoot::Close(Names{"42", "TestWi"});
         },
         {"TestWin", "TestPanel"}},
        {"Close WindowNames",
         [] { UIRoot::Close(std::vector<WindowName>{kOdd}); },
         {"TestWin", "TestPanel"}},
        {"Close empty", [] { UIRoot::Close(Names{}); }, {"42", "TestWin", "42", "TestPanel"}},
        {"Except empty", [] { UIRoot::CloseAllExceptFor(Names{}); }, {}},
        {"Except WindowNames",
         [] { UIRoot::CloseAllExceptFor(std::vector<WindowName>{kOdd}); },
         {"42", "42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIRoot::Clear();
        UIRoot::Load(kOdd);
        UIRoot::Load("TestWin");
        UIRoot::Load(kOdd);
        UIRoot::Load("TestPanel");
        Engine::Frame(kFrame);
        ASSERT_EQ(ChildNames(), (Names{"42", "TestWin", "42", "TestPanel"}));
        c.close();
        EXPECT_EQ(ChildNames().size(), 4u); // nothing leaves before its conceal
        c.close();                          // a second walk meanwhile changes nothing
        Frames(2);
        EXPECT_EQ(ChildNames(), c.left);
    }
}

TEST_F(UIRootTest, ClearRemovesFadingWindowsWithoutTheirCallbacks) {
    Object* opening = UIRoot::Load("TestWin");
    Object* closing = UIRoot::Load("TestPanel");
    Engine::Frame(kFrame);
    UIRoot::Close(closing, 0.5f, Note("closed"));
    // Loaded after the frame, so its reveal is still pending when Clear runs, while the other
    // close is in mid-fade.
    Object* fresh = UIRoot::Load("TestWin");
    Ref<Object> a(opening), b(closing), c(fresh);
    UIRoot::Clear();
    // Clear switches the window off at once, and the object can still be read here; the references
    // are checked after the frames below.
    EXPECT_FALSE(fresh->activeSelf());
    // One second, twice the 0.5 s close, so a callback that survived Clear would have shown in the
    // trace.
    Frames(60);
    EXPECT_FALSE(a || b || c);
    EXPECT_TRUE(ChildNames().empty());
    EXPECT_TRUE(trace.empty());
}

TEST_F(UIRootTest, MissingTemplateLogsItsNameAndLoadsNothing) {
    EXPECT_EQ(UIRoot::Load(static_cast<WindowName>(7)), nullptr);
    EXPECT_EQ(UIRoot::Load(static_cast<WindowName>(7), 0.5f, {int32_t{1}}), nullptr);
    EXPECT_EQ(UIRoot::Load("Nothing", 0.5f), nullptr);
    // The log gives the bare name, without "Store/"; an enumeration value appears as its number.
    EXPECT_TRUE(Log::Contains("Root: Не найден объект для добавления: 7"));
    EXPECT_TRUE(Log::Contains("Root: Не найден объект для добавления: Nothing"));
    Engine::Frame(kFrame);
    EXPECT_TRUE(ChildNames().empty());
}

TEST_F(UIRootTest, InstanceFollowsTheLoadedScene) {
    EXPECT_EQ(UIRoot::instance(), root);
    Engine::Reset();
    EXPECT_EQ(UIRoot::instance(), nullptr);
    // Without a root Load throws, unlike a missing template, which gives nullptr.
    EXPECT_THROW(UIRoot::Load("TestWin"), std::runtime_error);
    // Nothing is registered again: the scene and the templates outlive the reset, but `root` does
    // not, so the new instance is fetched afresh.
    ASSERT_TRUE(Engine::LoadSceneNow("UIRootTest"));
    ASSERT_NE(UIRoot::instance(), nullptr);
    EXPECT_NE(UIRoot::Load("TestWin"), nullptr);
}

} // namespace
