/*
 * Checks the engine's scene tree, frame steps, timed tasks, cloning, destruction, cameras, world
 * matrices and path lookup, and how the log cuts long lines. Small component classes record what
 * the engine calls on them, in a shared trace or in counters of their own, and the tests drive
 * them by building objects and calling Engine::Frame with a fixed time step. The engine's state is
 * global, so the fixture resets it around each engine test, and frame numbers can be counted from
 * zero. Several tests walk a table of changes and compare what the engine reports after each with
 * a listed or freshly computed answer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"

using namespace tess;

namespace {
// Shared by all Tracers, so the order of entries shows the order of calls across objects. Tests
// clear it between phases to look at one stretch of calls alone.
std::vector<std::string> g_trace;

// Writes "tag.step" to the trace for each engine call it receives. Fields hands the visitor target
// but not tag; the clone test depends on target being visited.
class Tracer : public ComponentOf<Tracer> {
  public:
    static constexpr const char* kTypeName = "Tracer";
    explicit Tracer(std::string t = "") : tag(std::move(t)) {}
    std::string tag;
    Ref<Object> target;
    void Fields(FieldVisitor& v) override { v.Field("target", target); }
    void Awake() override { g_trace.push_back(tag + ".awake"); }
    void Start() override { g_trace.push_back(tag + ".start"); }
    void Update() override { g_trace.push_back(tag + ".update"); }
    void LateUpdate() override { g_trace.push_back(tag + ".late"); }
    void OnDestroy() override { g_trace.push_back(tag + ".destroy"); }
};

// Classes the frame and the component lookups must tell apart.
class Stepless : public ComponentOf<Stepless> {
  public:
    static constexpr const char* kTypeName = "Stepless";
};
class Stepper : public ComponentOf<Stepper> {
  public:
    static constexpr const char* kTypeName = "Stepper";
    int updates = 0;
    void Update() override { ++updates; }
};
// It inherits Stepper's kTypeName, so the key alone cannot tell the two classes apart. A lookup
// for StepperKind must still reject a plain Stepper.
class StepperKind : public Stepper {}; // no type key of its own
// The override is private, so code outside the class cannot name HiddenLate::LateUpdate, yet a
// virtual call through the base still reaches it. Detection of frame steps has to cope with that.
class HiddenLate : public ComponentOf<HiddenLate> {
  public:
    static constexpr const char* kTypeName = "HiddenLate";
    int lates = 0;

  private:
    void LateUpdate() override { ++lates; }
};
// Sits between Component and FromShared with a step but no type key, so looking it up has to work
// through the class relationship instead of a key.
class SharedStep : public Component {
  public:
    int starts = 0;
    void Start() override { ++starts; }
};
class FromShared : public ComponentOf<FromShared, SharedStep> {
  public:
    static constexpr const char* kTypeName = "FromShared";
};

struct EngineTest : ::testing::Test {
    // The trace is cleared after the reset, so anything a leftover Tracer writes while the engine
    // is being reset is dropped as well.
    void SetUp() override {
        Engine::Reset();
        g_trace.clear();
    }
    void TearDown() override { Engine::Reset(); }
};
} // namespace

TEST_F(EngineTest, StepsRunInEngineOrderAcrossObjects) {
    Object* a = Object::Create("A");
    a->AddComponent<Tracer>("a");
    Object* b = Object::Create("B");
    Object* inactive = Object::Create("C");
    inactive->SetActive(false);
    // Adding to an inactive object puts Awake off until the object is activated, so "c" is missing
    // from the first trace.
    inactive->AddComponent<Tracer>("c");
    b->AddComponent<Tracer>("b");
    Engine::Frame(1 / 60.0f);
    // Awake runs inside AddComponent, before any frame. The frame then goes in passes: both
    // starts, both updates, both late updates, not one object's steps after another's.
    std::vector<std::string> want{"a.awake",  "b.awake",  "a.start", "b.start",
                                  "a.update", "b.update", "a.late",  "b.late"};
    EXPECT_EQ(g_trace, want);
    g_trace.clear();
    inactive->SetActive(true);
    // Activation runs Awake at once, inside SetActive. Start is not in the trace because no frame
    // has run since.
    EXPECT_EQ(g_trace, std::vector<std::string>{"c.awake"});
}

// A reference to something inside the cloned tree must point at the copy's counterpart, while one
// to something outside must stay as it is. The template is inactive, and its copy must come out
// inactive too.
TEST_F(EngineTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    Object* outside = Object::Create("Outside");
    Object* tmpl = Object::Create("Tmpl");
    tmpl->SetActive(false);
    Object* child = Object::Create("Child", tmpl);
    auto* inner = tmpl->AddComponent<Tracer>();
    inner->target = child;
    auto* outer = child->AddComponent<Tracer>();
    outer->target = outside;
    Object* copy = Engine::Clone(tmpl);
    ASSERT_NE(copy, tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Tracer>()->target.Get(), copy->Child(0));
    EXPECT_EQ(copy->Child(0)->GetComponent<Tracer>()->target.Get(), outside);
}

// Destroy leaves the object and its component reachable until the next Frame has run;
// DestroyImmediate clears references before it returns. A Ref turns null by itself once its target
// is gone, which is what makes both cases observable.
TEST_F(EngineTest, DeferredAndImmediateDestruction) {
    Object* a = Object::Create("A");
    auto* t = a->AddComponent<Tracer>("a");
    Ref<Object> ra(a);
    Ref<Component> rc(t);
    Engine::Destroy(a);
    EXPECT_TRUE(ra);
    EXPECT_NE(rc.ToString(), "null");
    Engine::Frame(0.016f);
    EXPECT_FALSE(ra);
    EXPECT_EQ(rc.ToString(), "null");
    Object* b = Object::Create("B");
    Ref<Object> rb(b);
    Engine::DestroyImmediate(b);
    EXPECT_FALSE(rb);
}

namespace {
// Records the frame in which its task resumes; -1 means it has not resumed. Calling Run only
// creates the task: the body begins when StartTask takes it, so started shows whether StartTask
// accepted it.
class Waiter : public ComponentOf<Waiter> {
  public:
    static constexpr const char* kTypeName = "Waiter";
    long long resumedAt = -1;
    bool started = false;
    Task Run(float s) {
        started = true;
        co_await Wait(s);
        resumedAt = Time::frameCount;
    }
};
} // namespace

TEST_F(EngineTest, TimedTaskWaitsTenthOfSecondAtSixtyFps) {
    Object* o = Object::Create("W");
    auto* w = o->AddComponent<Waiter>();
    Engine::Frame(1 / 60.0f); // frame 1
    w->StartTask(w->Run(0.1f));
    EXPECT_TRUE(w->started); // the first step runs at once
    for (int i = 0; i < 10; ++i)
        Engine::Frame(1 / 60.0f);
    // The task starts in frame 1, and 0.1 s at 60 frames a second is 6 frames, so it resumes in
    // frame 1 + 6 = 7. The loop runs on to frame 11, so a late resume would show as a larger
    // number.
    EXPECT_EQ(w->resumedAt, 7);
}

TEST_F(EngineTest, ZeroWaitEndsNextFrameAndTaskEndsWithComponent) {
    Object* o = Object::Create("W");
    auto* w = o->AddComponent<Waiter>();
    w->StartTask(w->Run(0));
    Engine::Frame(1 / 60.0f);
    // A wait of zero still suspends: started before any frame, the task goes on in frame 1 and not
    // inside StartTask.
    EXPECT_EQ(w->resumedAt, 1);
    w->resumedAt = -1;
    w->StartTask(w->Run(5));
    // Exactly one also shows that the finished first task is no longer counted.
    EXPECT_EQ(Engine::TaskCount(), 1u);
    Engine::Destroy(o);
    Engine::Frame(1 / 60.0f);
    Engine::Frame(1 / 60.0f);
    // Only two short frames have passed of the 5 s wait, so the task ended because its component
    // went, not because its time ran out. w must not be used from here on.
    EXPECT_EQ(Engine::TaskCount(), 0u);
}

TEST_F(EngineTest, TaskOnInactiveObjectLogsAndDoesNothing) {
    Object* o = Object::Create("Sleepy");
    auto* w = o->AddComponent<Waiter>();
    o->SetActive(false);
    w->StartTask(w->Run(0));
    EXPECT_FALSE(w->started);
    EXPECT_EQ(Engine::TaskCount(), 0u);
    // The refusal has to name the object, so that the log tells which one was asleep.
    EXPECT_NE(Log::Lines().back().find("Sleepy"), std::string::npos);
}

namespace {
class Thrower : public ComponentOf<Thrower> {
  public:
    static constexpr const char* kTypeName = "Thrower";
    int updates = 0;
    // Counts before throwing, so the counter shows that the engine calls the component again in
    // the next frame despite the exception.
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};
} // namespace

TEST_F(EngineTest, ExceptionsAreCaughtAndLoggedWithObjectName) {
    Object* o = Object::Create("Bomb");
    auto* t = o->AddComponent<Thrower>();
    Object* other = Object::Create("Calm");
    other->AddComponent<Tracer>("calm");
    Engine::Frame(0.016f);
    Engine::Frame(0.016f);
    EXPECT_EQ(t->updates, 2);
    EXPECT_TRUE(Log::Contains("Exception in per-frame step of 'Bomb': boom"));
    // The throwing object comes first, so two updates here prove that its exception did not cut
    // the rest of the frame short.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "calm.update"), 2);
}

TEST_F(EngineTest, ReparentKeepsWorldPlacement) {
    Object* p = Object::Create("P");
    p->localPosition = {10, 20, 0};
    p->localScale = {2, 2, 1};
    Object* c = Object::Create("C");
    c->localPosition = {14, 26, -3};
    c->SetParent(p, true);
    // The new local values undo the parent's offset and then its scale: (14 - 10) / 2 = 2, (26 -
    // 20) / 2 = 3, and a scale of 1 / 2 = 0.5.
    EXPECT_NEAR(c->localPosition.x, 2, 1e-5);
    EXPECT_NEAR(c->localPosition.y, 3, 1e-5);
    EXPECT_NEAR(c->localScale.x, 0.5, 1e-5);
    Vec3 w = c->WorldPosition();
    EXPECT_NEAR(w.x, 14, 1e-4);
    EXPECT_NEAR(w.y, 26, 1e-4);
    EXPECT_NEAR(w.z, -3, 1e-4);
}

TEST_F(EngineTest, FrameStepsAndLookupsByTypeKey) {
    Object* o = Object::Create("O");
    auto* stepless = o->AddComponent<Stepless>();
    auto* kind = o->AddComponent<StepperKind>();
    auto* hidden = o->AddComponent<HiddenLate>();
    auto* shared = o->AddComponent<FromShared>();
    EXPECT_FALSE(stepless->HasFrameSteps());
    EXPECT_TRUE(kind->HasFrameSteps());
    EXPECT_TRUE(hidden->HasFrameSteps()) << "a step that cannot be named still counts";
    EXPECT_TRUE(shared->HasFrameSteps()) << "a step from a class between counts";
    Engine::Frame(1 / 60.0f);
    Engine::Frame(1 / 60.0f);
    EXPECT_EQ(kind->updates, 2);
    EXPECT_EQ(hidden->lates, 2);
    // Start runs once in a component's life, so it stays at 1 after two frames.
    EXPECT_EQ(shared->starts, 1);

    // By key, by cast, and the classes in between.
    EXPECT_EQ(o->GetComponent<Stepless>(), stepless);
    EXPECT_EQ(o->GetComponent<Stepper>(), kind);
    EXPECT_EQ(o->GetComponent<StepperKind>(), kind);
    EXPECT_EQ(o->GetComponent<HiddenLate>(), hidden);
    EXPECT_EQ(o->GetComponent<SharedStep>(), shared);
    EXPECT_EQ(o->GetComponent<FromShared>(), shared);
    Object* other = Object::Create("Other");
    other->AddComponent<Stepper>();
    // The inherited key matches here, so a lookup that trusted the key alone would wrongly return
    // the plain Stepper.
    EXPECT_EQ(other->GetComponent<StepperKind>(), nullptr);
    EXPECT_EQ(other->GetComponent<Stepless>(), nullptr);
    EXPECT_EQ(o->GetComponentsInChildren<Component>().size(), 4u);
}

TEST_F(EngineTest, MainCameraIsTheFirstInTheScenesOrderAmongSeveral) {
    Object* first = Object::Create("First");
    Object* second = Object::Create("Second");
    // Made in the other order than the hierarchy lists them.
    Object* late = Object::Create("Late");
    late->SetParent(second);
    auto* lateCam = late->AddComponent<Camera>();
    lateCam->isMain = true;
    EXPECT_EQ(Camera::main(), lateCam);
    Object* early = Object::Create("Early");
    early->SetParent(first);
    auto* earlyCam = early->AddComponent<Camera>();
    earlyCam->isMain = true;
    EXPECT_EQ(Camera::main(), earlyCam);
    struct Step {
        const char* what;
        std::function<void()> change;
        Camera* want;
    };
    // The steps build on each other, each starting from the state the last one left. A camera
    // counts while it is enabled, marked main and on an object whose ancestors are active. early
    // is destroyed in the fifth step, so no later step may touch earlyCam.
    const Step steps[] = {
        {"the first disabled", [&] { earlyCam->enabled = false; }, lateCam},
        {"its object inactive instead", [&] { earlyCam->enabled = true, first->SetActive(false); },
         lateCam},
        {"both away", [&] { second->SetActive(false); }, nullptr},
        {"the first back", [&] { first->SetActive(true); }, earlyCam},
        {"the first destroyed", [&] { Engine::DestroyImmediate(early), second->SetActive(true); },
         lateCam},
        {"not main", [&] { lateCam->isMain = false; }, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Camera::main(), step.want);
    }
}

namespace {
// Runs a change once, from inside the frame's per-frame steps, where the game makes its changes.
class Meddler : public ComponentOf<Meddler> {
  public:
    static constexpr const char* kTypeName = "Meddler";
    std::function<void()> change;
    void Update() override {
        // The function is moved out before it is called, so it runs once, and the running copy is
        // a local that does not depend on the member.
        if (auto f = std::exchange(change, nullptr)) f();
    }
};
} // namespace

// The frame keeps its list of components with steps from frame to frame: whatever a step changes
// (objects shown, hidden, made, destroyed, moved under another parent, components added, enabled
// or not) must show in the next frame exactly as a fresh walk over the scenes would find it.
TEST_F(EngineTest, WhatAStepChangesInTheSceneShowsInTheNextFrame) {
    using Change = std::function<void(Object * a, Object * b, Object * c)>;
    struct Case {
        const char* what;
        Change change;                           // run during frame 2, from the first object's step
        std::vector<std::string> frame2, frame3; // the per-frame steps traced
        Change before = nullptr;                 // run before frame 2
    };
    // The Meddler's object is made first, so its change runs before a, b and c have their turn in
    // frame 2. What is hidden, disabled or destroyed at once drops out of that same frame; what is
    // shown, enabled, added or moved to a new position counts from frame 3. Engine::Destroy waits
    // for the frame's end, so b still steps in frame 2.
    const Case cases[] = {
        {"nothing", [](Object*, Object*, Object*) {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a later object hidden",
         [](Object*, Object*, Object* c) { c->SetActive(false); },
         {"a", "b"},
         {"a", "b"}},
        {"a hidden object shown",
         [](Object*, Object* b, Object*) { b->SetActive(true); },
         {"a", "c"},
         {"a", "b", "c"},
         [](Object*, Object* b, Object*) { b->SetActive(false); }},
        {"a later object destroyed now",
         [](Object*, Object*, Object* c) { Engine::DestroyImmediate(c); },
         {"a", "b"},
         {"a", "b"}},
        {"an object destroyed at the frame's end",
         [](Object*, Object* b, Object*) { Engine::Destroy(b); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"an object made",
         [](Object*, Object*, Object*) { Object::Create("D")->AddComponent<Tracer>("d"); },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"a component added",
         [](Object* a, Object*, Object*) { a->AddComponent<Tracer>("a2"); },
         {"a", "b", "c"},
         {"a", "a2", "b", "c"}},
        {"moved under a later object",
         [](Object* a, Object*, Object* c) { a->SetParent(c); },
         {"a", "b", "c"},
         {"b", "c", "a"}},
        {"moved under a hidden parent",
         [](Object*, Object* b, Object*) {
             Object* hidden = Object::Create("Hidden");
             hidden->SetActive(false);
             // b's own active flag is not touched: it must drop out because of its parent alone,
             // and already in the current frame.
             b->SetParent(hidden);
         },
         {"a", "c"},
         {"a", "c"}},
        {"a later component disabled",
         [](Object*, Object*, Object* c) { c->GetComponent<Tracer>()->enabled = false; },
         {"a", "b"},
         {"a", "b"}},
        {"a disabled component enabled",
         [](Object*, Object* b, Object*) { b->GetComponent<Tracer>()->enabled = true; },
         {"a", "c"},
         {"a", "b", "c"},
         [](Object*, Object* b, Object*) { b->GetComponent<Tracer>()->enabled = false; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine::Reset();
        Object* meddlerNode = Object::Create("Meddler");
        auto* meddler = meddlerNode->AddComponent<Meddler>();
        Object* a = Object::Create("A");
        a->AddComponent<Tracer>("a");
        Object* b = Object::Create("B");
        b->AddComponent<Tracer>("b");
        Object* c = Object::Create("C");
        c->AddComponent<Tracer>("c");
        // Frame 1 gets the starts done and gives the engine a list to keep. Without it there would
        // be no older list for the change to make stale.
        Engine::Frame(1 / 60.0f);
        if (k.before) k.before(a, b, c);
        meddler->change = [&] { k.change(a, b, c); };
        // Runs one frame and returns the tags that updated, in order. Other steps are filtered
        // out, and the 7 characters of ".update" are cut off, so "a2.update" gives "a2".
        const auto updates = [] {
            g_trace.clear();
            Engine::Frame(1 / 60.0f);
            std::vector<std::string> out;
            for (const std::string& t : g_trace)
                if (t.ends_with(".update")) out.push_back(t.substr(0, t.size() - 7));
            return out;
        };
        // The two calls must stay in this order: the first runs the pending change as frame 2, the
        // second is frame 3. The Meddler writes no trace, so it is not in the expected lists.
        EXPECT_EQ(updates(), k.frame2);
        EXPECT_EQ(updates(), k.frame3);
    }
}

// World matrices are kept from call to call; every change of a placement on the way up, and a new
// parent, must make them again, to the bit the product a walk from scratch gives.
TEST_F(EngineTest, AWorldMatrixFollowsEveryChangeOnItsWayUp) {
    Object* root = Object::Create("Root");
    Object* mid = Object::Create("Mid", root);
    Object* leaf = Object::Create("Leaf", mid);
    Object* other = Object::Create("Other");
    root->localPosition = {100, -40, 3};
    root->localScale = {1.5f, 1.5f, 1};
    mid->localPosition = {7.25f, 3, -1};
    mid->localRotation = 30;
    leaf->localPosition = {0.3f, -0.7f, 0.5f};
    other->localPosition = {-9, 4, 0};
    other->localRotation = -12;
    // Multiplies from the object upwards, giving root * (mid * leaf) for the leaf. Float rounding
    // depends on that grouping, so a product grouped otherwise could differ in its last bits and
    // fail the comparison.
    const auto fromScratch = [](const Object* o) {
        Affine m = o->LocalMatrix();
        for (const Object* p = o->parent(); p; p = p->parent())
            m = p->LocalMatrix() * m;
        return m;
    };
    // Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 are equal as numbers
    // but differ here.
    const auto same = [](const Affine& x, const Affine& y) {
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"the root moved", [&] { root->localPosition.x += 0.125f; }},
        {"the root turned", [&] { root->localRotation = 90; }},
        {"the middle scaled",
         [&] {
             mid->localScale = {2, 0.5f, 1};
         }},
        {"the leaf moved",
         [&] {
             leaf->localPosition = {1, 1, 1};
         }},
        {"zero made negative zero", [&] { root->localRotation = -0.0f; }},
        {"the middle moved under another, keeping its place", [&] { mid->SetParent(other); }},
        {"the other moved", [&] { other->localPosition.y = 20; }},
        {"the middle moved back, not keeping it", [&] { mid->SetParent(root, false); }},
        {"the middle made top-level", [&] { mid->SetParent(nullptr); }},
        {"placed through the world",
         [&] {
             leaf->SetWorldPosition({5, 6, 7});
         }},
        {"moved along its own axes",
         [&] {
             leaf->Translate({1, 0, 0});
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Asked before the change too, so a kept matrix is there to go stale.
        for (const Object* o : {root, mid, leaf, other})
            (void)o->WorldMatrix();
        // Changes add up from step to step. All four objects are compared afterwards, so a change
        // high up must reach the leaf, and objects outside the changed branch must still be right.
        step.change();
        for (const Object* o : {root, mid, leaf, other})
            EXPECT_TRUE(same(o->WorldMatrix(), fromScratch(o))) << o->name;
    }
}

// A line that quotes something huge (a name read from a file) stays one readable line, cut on a
// character's boundary, saying how much was left out.
TEST(LogLines, AHugeLineIsCutAndSaysHowMuchWasLeftOut) {
    Log::Clear();
    Log::SetEcho(false);
    // One byte short of the limit, so the two-byte character appended to it below straddles the
    // cut. It must be dropped whole: 2 + 1000 = 1002 bytes left out, and 1 byte less than the
    // limit kept.
    const std::string head(Log::kMaxLineBytes - 1, 'a');
    // A line of exactly kMaxLineBytes is kept unchanged; the note about left-out bytes comes on
    // top of the limit, not out of it.
    const struct {
        std::string line;
        std::string kept; // the line as the log keeps it
    } cases[] = {
        {"short", "short"},
        {std::string(Log::kMaxLineBytes, 'b'), std::string(Log::kMaxLineBytes, 'b')},
        {head + "\xC3\xA9" + std::string(1000, 'z'), head + "... (1002 more bytes)"},
        {std::string(50 << 20, 'x'), std::string(Log::kMaxLineBytes, 'x') + "... (" +
                                         std::to_string((50 << 20) - Log::kMaxLineBytes) +
                                         " more bytes)"},
    };
    for (const auto& c : cases) {
        Log::Write(c.line);
        EXPECT_EQ(Log::Lines().back(), c.kept);
    }
    // The checks above do not leave the test when they fail, so echo is turned back on and the
    // test's lines are removed in either case.
    Log::SetEcho(true);
    Log::Clear();
}

namespace tess::testing {
namespace {

// A path names each object by its name, with its place among siblings of the same name ("[k]"):
// every object is found by its own path, and only by it.
TEST_F(EngineTest, FindPathFindsEachObjectByItsOwnPathAndNoOther) {
    Object* a0 = Object::Create("A");
    Object* a1 = Object::Create("A");
    Object* b = Object::Create("B", a1);
    // The name itself holds a slash, so a path cannot simply be split at each slash.
    Object* slash = Object::Create("x/y", a1);
    Object* deep = Object::Create("Deep", slash);
    // This name is the beginning of the next one, so a match has to end where the name ends in the
    // path.
    Object* prefix = Object::Create("Win");
    Object* longer = Object::Create("Win_Board");
    std::vector<Object*> many;
    for (int i = 0; i < 5; ++i)
        many.push_back(Object::Create("Group", longer));
    Object* inner = Object::Create("Piece", many[3]);
    for (Object* o : {a0, a1, b, slash, deep, prefix, longer, many[0], many[4], inner})
        EXPECT_EQ(Engine::ActiveScene().FindPath(o->Path()), o) << o->Path();
    // Indexes count from 0 among siblings of the same name, so "A[1]" is the second A and "A[2]"
    // does not exist. A name that several siblings share finds nothing without its index. Paths
    // start at a top-level object, so "B" alone fails, and a trailing slash or an empty path finds
    // nothing.
    struct Case {
        const char* path;
        Object* found;
    } cases[] = {
        {"A[1]/B", b},
        {"A[1]/x/y/Deep", deep},
        {"Win_Board/Group[3]/Piece", inner},
        {"A", nullptr}, // two of that name: each has its index
        {"A[0]/B", nullptr},
        {"A[2]", nullptr},
        {"Win_Board/Group", nullptr},
        {"B", nullptr},
        {"Win_Board/Group[3]/Piece/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::ActiveScene().FindPath(c.path), c.found) << c.path;
}

} // namespace
} // namespace tess::testing
