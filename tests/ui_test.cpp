/*
 * Checks the UI layer on an 800 by 600 canvas: layout, opacity, pointer handling, buttons, grids,
 * show and hide animation, text and images. A test builds a small tree under the fixture's canvas,
 * moves the pointer or runs frames where it needs to, then reads rectangles, received calls, log
 * lines or the draw list. Engine, Input, Log and Screen are global state, so SetUp() puts them in
 * a known state before each test, and two table tests call it again for each case. Screen
 * rectangles and tap positions count y down from the top, while anchors, pivots and node positions
 * count it up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

using namespace tess;

namespace {

constexpr float kW = 800, kH = 600;

// A receiver of button calls, as a screen component would be.
class Receiver : public ComponentOf<Receiver> {
  public:
    // Has to equal the targetType that MakeButton() sets, because a button looks its target up by
    // this name.
    static constexpr const char* kTypeName = "Receiver";
    std::vector<std::string> calls; // "Op" or "Op:value"
    bool throwOnCall = false;
    // Returning false tells the button that the operation is unknown, which it then logs; "Jump"
    // takes this path. The throw comes before the call is recorded, so a failed call leaves no
    // entry. Null args mean a button without a value, stored as "Select" rather than "Select:7".
    bool OnMessage(std::string_view op, const Args* args) override {
        if (op != "Select" && op != "Close") return false;
        if (throwOnCall) throw std::runtime_error("handler failed");
        std::string call(op);
        if (args) call += ":" + std::to_string(ArgAs<int32_t>(*args, 0));
        calls.push_back(call);
        return true;
    }
};

// Glyph boxes of half the pixel size per byte, one line high: enough to see sizes and wrapping.
class FakeText : public TextRasterizer {
  public:
    struct Call {
        std::string text;
        int pixelSize, wrap;
    };
    // Borrowed from the test, so the list has to outlive the installed rasterizer.
    std::vector<Call>* calls;
    explicit FakeText(std::vector<Call>* c) : calls(c) {}
    Texture* Render(const std::string& utf8, int pixelSize, bool, int wrapWidth,
                    TextAlign) override {
        calls->push_back({utf8, pixelSize, wrapWidth});
        // Bytes are counted, not characters, so a Cyrillic letter in UTF-8 comes out twice as wide
        // as a Latin one. 32 bytes at 32 pixels give 32 * 32 / 2 = 512; a wrap width of 0 sets no
        // limit.
        int w = static_cast<int>(utf8.size()) * pixelSize / 2;
        if (wrapWidth > 0) w = std::min(w, wrapWidth);
        return Texture::Create(w, pixelSize, "text");
    }
};

struct UiTest : ::testing::Test {
    Object* canvas = nullptr;
    // Also called in the middle of a test to start a case afresh. The canvas is replaced then, so
    // nodes have to be built after the call and older pointers dropped.
    void SetUp() override {
        Engine::Reset();
        Input::Reset();
        Log::Clear();
        Screen::width = static_cast<int>(kW);
        Screen::height = static_cast<int>(kH);
        ads::Install(); // the UI with it; again in every test, as it may be
        canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Screen's size is static and would otherwise carry over from this fixture into whatever test
    // runs next.
    void TearDown() override {
        Engine::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }

    // Adds a node to the canvas, or to the parent if one is given. The size is added to the span
    // between the anchors: with equal anchors it is the whole size, with anchors {0, 0} and {1, 1}
    // a size of {0, 0} fills the parent.
    Object* Node(const std::string& name, Object* parent, Vec2 aMin, Vec2 aMax, Vec2 size,
                 Vec3 pos = {}, Vec2 pivot = {0.5f, 0.5f}) {
        Object* o = Object::Create(name, parent ? parent : canvas);
        auto* r = o->AddComponent<RectNode>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->sizeDelta = size;
        r->anchoredPosition = pos;
        r->pivot = pivot;
        return o;
    }
    // Anchor and pivot are both the top-left corner, {0, 1}, and y is negated because node
    // positions grow upwards. In a parent that fills the canvas, {100, 100, 100, 40} covers x 100
    // to 200 and y 100 to 140 from the top.
    Button* MakeButton(const std::string& name, Object* parent, Rect topLeft,
                       const char* op = "Select", bool hasValue = true, int32_t value = 7) {
        // Placed by its top-left corner in screen pixels, to read the tests easily.
        Object* o = Node(name, parent, {0, 1}, {0, 1}, {topLeft.width, topLeft.height},
                         {topLeft.x, -topLeft.y, 0}, {0, 1});
        // Gives the button something to draw; the test of the pressed colour reads this image's
        // tint.
        o->AddComponent<ImageWidget>();
        auto* b = o->AddComponent<Button>();
        b->targetType = "Receiver";
        b->operation = op;
        b->hasValue = hasValue;
        b->value = value;
        return b;
    }
    // Front-end order: events, then the frame, then the edges are cleared.
    void Frame() {
        Engine::Frame(1.0f / 60);
        Input::EndFrame();
    }
    // Input counts y from the bottom edge, so 120 from the top is passed on as 600 - 120 = 480.
    void PointerAt(float x, float yTop) { Input::SetPointer(x, kH - yTop); }
    // Press and release get a frame each, because Frame() clears the edges at its end and the
    // button has to see both. Moving between them lets a test release somewhere other than where
    // it pressed.
    void Tap(float x, float y, float releaseX, float releaseY) {
        PointerAt(x, y);
        Input::Press();
        Frame();
        PointerAt(releaseX, releaseY);
        Input::Release();
        Frame();
    }
    // Draws the tree as it stands without running a frame, so a changed opacity, text or active
    // flag shows in the next list.
    static DrawList Drawn() {
        DrawList out;
        UI::Draw(out);
        return out;
    }
};

// The small tolerance absorbs float rounding from anchors and scales; the text tells which case of
// a loop failed.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

} // namespace

// Each case builds one node and compares its rectangle in screen pixels. The builders take the
// fixture as an argument, so they use the canvas that exists when they are called, not the one
// from before the loop's SetUp().
TEST_F(UiTest, RectNodesLayOutLikeUiTransforms) {
    struct Case {
        const char* what;
        std::function<Object*(UiTest&)> build;
        Rect screen;
    } cases[] = {
        {"stretch with margins",
         [](UiTest& t) {
             Object* o = t.Node("S", nullptr, {}, {}, {});
             // The margins are left and bottom, then right and top: the width is 800 - 10 - 30 =
             // 760, the height 600 - 20 - 40 = 540, and the top edge lies at 40.
             o->GetComponent<RectNode>()->Stretch({10, 20}, {30, 40});
             return o;
         },
         {10, 40, 760, 540}},
        {"bottom-left anchor with position",
         [](UiTest& t) {
             // The bottom edge is 30 above the canvas's bottom and the node is 50 high, so its top
             // lies at 600 - 30 - 50 = 520.
             return t.Node("A", nullptr, {0, 0}, {0, 0}, {100, 50}, {20, 30}, {0, 0});
         },
         {20, 520, 100, 50}},
        {"pivot at the top-right corner",
         [](UiTest& t) {
             // The node's top-right corner sits on the canvas's centre, (400, 300), so the node
             // extends left and down from there.
             return t.Node("P", nullptr, {.5f, .5f}, {.5f, .5f}, {100, 50}, {}, {1, 1});
         },
         {300, 300, 100, 50}},
        {"stretch inside a parent scaled by 2",
         [](UiTest& t) {
             Object* parent = t.Node("Parent", nullptr, {.5f, .5f}, {.5f, .5f}, {200, 100});
             // Scaling works about the pivot, here the centre: 200 x 100 becomes 400 x 200 around
             // (400, 300), which starts at (200, 200).
             parent->localScale = {2, 2, 1};
             return t.Node("C", parent, {0, 0}, {1, 1}, {0, 0});
         },
         {200, 200, 400, 200}},
        {"corner of a scaled parent",
         [](UiTest& t) {
             Object* parent = t.Node("Parent", nullptr, {.5f, .5f}, {.5f, .5f}, {200, 100});
             parent->localScale = {2, 2, 1};
             // The scaled parent's top-right corner is at (600, 200), and the child's 10 units
             // become 20 pixels, so its left edge is at 580.
             return t.Node("C", parent, {1, 1}, {1, 1}, {10, 10}, {}, {1, 1});
         },
         {580, 200, 20, 20}},
        {"nested: centre of the left half",
         [](UiTest& t) {
             // The half covers x 0 to 400, so its centre is (200, 300) and a 100 x 100 child
             // starts at (150, 250).
             Object* half = t.Node("Half", nullptr, {0, 0}, {0.5f, 1}, {0, 0});
             return t.Node("C", half, {.5f, .5f}, {.5f, .5f}, {100, 100});
         },
         {150, 250, 100, 100}},
        {"a plain child takes its parent's rectangle",
         [](UiTest& t) {
             Object* parent =
                 t.Node("Parent", nullptr, {0, 0}, {0, 0}, {100, 50}, {20, 30}, {0, 0});
             // This object has no RectNode; the stretched child below it has to get the rectangle
             // of the grandparent.
             Object* plain = Object::Create("Plain", parent);
             return t.Node("C", plain, {0, 0}, {1, 1}, {0, 0});
         },
         {20, 520, 100, 50}},
    };
    for (auto& c : cases) {
        // Clears the previous case's tree; o has to be built after this.
        SetUp();
        Object* o = c.build(*this);
        ExpectRect(o->GetComponent<RectNode>()->ScreenRect(), c.screen, c.what);
    }
}

// Covers the numbers derived from a RectNode: the object's localPosition, which is up to date
// after a frame, and the setters that move one corner or set the size.
TEST_F(UiTest, LocalPositionFollowsThePivotAndSettersKeepTheOtherCorner) {
    Object* o = Node("A", nullptr, {0, 0}, {0, 0}, {100, 50}, {20, 30}, {0, 0});
    Frame();
    // The pivot relative to the canvas's centre.
    EXPECT_EQ(o->localPosition, (Vec3{-380, -270, 0}));

    RectNode* r = o->GetComponent<RectNode>();
    // With an uneven pivot a change of size moves the two edges by different amounts, so a setter
    // has to adjust the position as well as the size to hold the opposite corner still.
    r->pivot = {0.25f, 0.5f};
    Vec2 keepMax = r->offsetMax();
    r->SetOffsetMin({-5, -6});
    EXPECT_EQ(r->offsetMin(), (Vec2{-5, -6}));
    EXPECT_EQ(r->offsetMax(), keepMax);
    Vec2 keepMin = r->offsetMin();
    r->SetOffsetMax({40, 60});
    EXPECT_EQ(r->offsetMax(), (Vec2{40, 60}));
    EXPECT_EQ(r->offsetMin(), keepMin);

    // With stretched anchors the size counts the anchors' span too.
    Object* s = Node("S", nullptr, {0, 0}, {0.5f, 1}, {0, 0});
    // The anchors span 400 x 600 here, so a size of 300 x 100 needs a sizeDelta of {-100, -500};
    // writing the size straight into sizeDelta would give 700 x 700.
    s->GetComponent<RectNode>()->SetSize({300, 100});
    Rect sr = s->GetComponent<RectNode>()->ScreenRect();
    EXPECT_FLOAT_EQ(sr.width, 300);
    EXPECT_FLOAT_EQ(sr.height, 100);
}

// Opacity multiplies down the tree, and one fader that refuses input hides its whole subtree from
// the pointer.
TEST_F(UiTest, FadersMultiplyOpacityAndSwitchInputForTheSubtree) {
    canvas->AddComponent<Fader>()->opacity = 0.5f;
    Object* panel = Node("Panel", nullptr, {0, 0}, {1, 1}, {0, 0});
    Fader* panelFader = panel->AddComponent<Fader>();
    panelFader->opacity = 0.5f;
    Object* image = Node("Image", panel, {0, 0}, {1, 1}, {0, 0});
    image->AddComponent<ImageWidget>()->color = {1, 1, 1, 0.8f};

    DrawList out = Drawn();
    ASSERT_EQ(out.size(), 1u);
    // Both faders and the image's own alpha count: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(out[0].color.a, 0.2f, 1e-6);

    PointerAt(400, 300);
    EXPECT_TRUE(UI::IsPointerOverControl());
    panelFader->interactable = false;
    EXPECT_FALSE(UI::IsPointerOverControl());
    // Input is switched on again first, so that the next false can only come from the inactive
    // image.
    panelFader->interactable = true;
    image->SetActive(false);
    EXPECT_FALSE(UI::IsPointerOverControl());
    EXPECT_TRUE(Drawn().empty());
}

// A call needs the press and the release over the button and both interactable flags set. The
// press is always at (150, 120), the centre of the button; the pressed flag has to be cleared in
// every case, even when no call is made.
TEST_F(UiTest, ButtonsCallTheNamedOperationOnlyForAPressAndReleaseInside) {
    struct Case {
        const char* what;
        Vec2 release;
        bool faderInteractable, buttonInteractable, hasValue;
        std::vector<std::string> calls;
    } cases[] = {
        {"inside", {150, 120}, true, true, true, {"Select:7"}},
        {"inside, no value", {150, 120}, true, true, false, {"Select"}},
        {"released outside", {400, 400}, true, true, true, {}},
        {"window refuses input", {150, 120}, false, true, true, {}},
        {"button switched off", {150, 120}, true, false, true, {}},
    };
    for (auto& c : cases) {
        SetUp();
        Object* window = Node("Window", nullptr, {0, 0}, {1, 1}, {0, 0});
        auto* receiver = window->AddComponent<Receiver>();
        window->AddComponent<Fader>()->interactable = c.faderInteractable;
        Button* b = MakeButton("Btn", window, {100, 100, 100, 40}, "Select", c.hasValue);
        b->interactable = c.buttonInteractable;
        Tap(150, 120, c.release.x, c.release.y);
        EXPECT_EQ(receiver->calls, c.calls) << c.what;
        EXPECT_FALSE(b->pressed) << c.what;
    }
}

// Later siblings lie on top, for drawing and for the pointer alike. Both buttons contain (160,
// 130), but only the later one may react.
TEST_F(UiTest, PressedButtonDrawsDarkerAndTheTopmostWidgetTakesTheTap) {
    auto* receiver = canvas->AddComponent<Receiver>();
    Button* under = MakeButton("Under", nullptr, {100, 100, 200, 100}, "Select", true, 1);
    Button* over = MakeButton("Over", nullptr, {150, 120, 50, 50}, "Select", true, 2);
    PointerAt(160, 130);
    Input::Press();
    Frame();
    EXPECT_TRUE(over->pressed);
    EXPECT_FALSE(under->pressed);
    DrawList out = Drawn();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].color.r, 1); // under, drawn first
    EXPECT_LT(out[1].color.r, 1);
    Input::Release();
    Frame();
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Select:2"}));

    // A plain image above the button blocks it; a label does not.
    Object* cover = Node("Cover", nullptr, {0, 1}, {0, 1}, {400, 400}, {0, 0}, {0, 1});
    cover->AddComponent<Label>()->text = "over everything";
    // (120, 110) is inside the lower button but outside the upper one, so the cover is the only
    // thing that could stop this tap.
    Tap(120, 110, 120, 110);
    EXPECT_EQ(receiver->calls.back(), "Select:1");
    auto* blocker = cover->AddComponent<ImageWidget>();
    Tap(120, 110, 120, 110);
    // The count stays at 2: the image took the tap. Once raycastTarget is off, the same tap
    // reaches the button again.
    EXPECT_EQ(receiver->calls.size(), 2u);
    blocker->raycastTarget = false;
    Tap(120, 110, 120, 110);
    EXPECT_EQ(receiver->calls.size(), 3u);
}

// A handler's exception must not escape the frame, and a button with a wrong target or operation
// must do no more than log. The messages carry the object's name, so that a badly bound button can
// be found.
TEST_F(UiTest, FailingOrUnboundButtonsAreLoggedWithTheirName) {
    auto* receiver = canvas->AddComponent<Receiver>();
    receiver->throwOnCall = true;
    MakeButton("Btn_Throw", nullptr, {0, 0, 100, 100});
    Tap(50, 50, 50, 50);
    EXPECT_TRUE(Log::Contains("Exception in button handler of 'Btn_Throw': handler failed"));

    Button* missing = MakeButton("Btn_Missing", nullptr, {200, 0, 100, 100});
    missing->targetType = "Nobody";
    Button* unknownOp = MakeButton("Btn_Op", nullptr, {400, 0, 100, 100}, "Jump");
    // Invoke() skips the pointer, so these two fail purely on the lookup of the target and of the
    // operation.
    missing->Invoke();
    unknownOp->Invoke();
    EXPECT_TRUE(Log::Contains("Button 'Btn_Missing': no component Nobody for Select"));
    EXPECT_TRUE(Log::Contains("Button 'Btn_Op': Receiver has no operation Jump"));
}

// The four points hit the label, the image, the button and empty space, in that order. Afterwards
// the image gives up its raycastTarget, and an inactive canvas takes its button out of reach.
TEST_F(UiTest, PointerIsOverRaycastImagesAndButtonsButNotLabels) {
    Object* text = Node("Text", nullptr, {0, 1}, {0, 1}, {100, 100}, {0, 0}, {0, 1});
    text->AddComponent<Label>()->text = "hello";
    Object* image = Node("Image", nullptr, {0, 1}, {0, 1}, {100, 100}, {200, 0}, {0, 1});
    auto* widget = image->AddComponent<ImageWidget>();
    MakeButton("Btn", nullptr, {400, 0, 100, 100});
    struct Case {
        Vec2 at;
        bool over;
    } cases[] = {{{50, 50}, false}, {{250, 50}, true}, {{450, 50}, true}, {{650, 50}, false}};
    for (auto& c : cases) {
        PointerAt(c.at.x, c.at.y);
        EXPECT_EQ(UI::IsPointerOverControl(), c.over) << c.at.x;
    }
    widget->raycastTarget = false;
    PointerAt(250, 50);
    EXPECT_FALSE(UI::IsPointerOverControl());
    canvas->SetActive(false);
    PointerAt(450, 50);
    EXPECT_FALSE(UI::IsPointerOverControl());
}

// The layout sets its items' places and sizes, whatever anchors and size they were made with, and
// writes the height it needs into its own node. Columns step by 100 + 10 = 110 and rows by 80 + 5
// = 85.
TEST_F(UiTest, GridLayoutFillsRowsFromTheTopLeftAndGrowsToFitThem) {
    Object* grid = Node("Grid", nullptr, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* layout = grid->AddComponent<GridLayout>();
    layout->cellSize = {100, 80};
    layout->spacing = {10, 5};
    layout->columns = 3;
    std::vector<Object*> items;
    for (int i = 0; i < 8; ++i)
        items.push_back(Node("Item", grid, {.5f, .5f}, {.5f, .5f}, {1, 1}));
    items[3]->SetActive(false); // skipped: the rest close up
    Frame();
    // Seven active items in three columns make three rows, with two gaps between them: 250.
    EXPECT_FLOAT_EQ(grid->GetComponent<RectNode>()->sizeDelta.y, 3 * 80 + 2 * 5);
    const Rect want[] = {{0, 0, 100, 80},  {110, 0, 100, 80},  {220, 0, 100, 80},
                         {0, 85, 100, 80}, {110, 85, 100, 80}, {220, 85, 100, 80},
                         {0, 170, 100, 80}};
    // Counts the active items only, so that the expected places close up over the skipped one.
    int k = 0;
    for (Object* item : items) {
        if (!item->activeSelf()) continue;
        ExpectRect(item->GetComponent<RectNode>()->ScreenRect(), want[k],
                   "item " + std::to_string(k));
        ++k;
    }
}

// The animator moves opacity between 0 and 1 and scale between 0.9 and 1. One frame is 1/15 of the
// 0.25 s duration, so the first leaves the fade part way; twenty more add about 0.33 s, enough to
// finish and to land exactly on 1.
TEST_F(UiTest, AnimatorFadesAndScalesInOnShowAndOutOnHide) {
    Object* window = Node("Window", nullptr, {0, 0}, {1, 1}, {0, 0});
    auto* fader = window->AddComponent<Fader>();
    fader->opacity = 0;
    auto* anim = window->AddComponent<Animator>();
    anim->duration = 0.25f;
    Frame();
    EXPECT_EQ(fader->opacity, 0); // nothing asked yet: it stays
    anim->SetBool("show", true);
    Frame();
    EXPECT_GT(fader->opacity, 0);
    EXPECT_LT(fader->opacity, 1);
    EXPECT_GT(window->localScale.x, 0.9f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(fader->opacity, 1);
    EXPECT_EQ(window->localScale.x, 1);
    anim->SetBool("show", false);
    anim->SetBool("hide", true);
    EXPECT_TRUE(anim->GetBool("hide"));
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(fader->opacity, 0);
    EXPECT_FLOAT_EQ(window->localScale.x, 0.9f);
}

// Text is rasterized at the size it has on the screen, not scaled up afterwards. Each label keeps
// its own texture until its text changes, and gives it back when destroyed.
TEST_F(UiTest, LabelsRenderCrispAtTheCanvasScaleAndOwnTheirCache) {
    std::vector<FakeText::Call> calls;
    TextRasterizer::Install(std::make_unique<FakeText>(&calls));
    // Taken before any label is drawn; the count has to return to it once the labels are
    // destroyed.
    int textures = Texture::LiveCount();
    {
        Object* root = Node("Root", nullptr, {.5f, .5f}, {.5f, .5f}, {400, 200});
        root->localScale = {1.5f, 1.5f, 1};
        Object* o = Node("Title", root, {0, 0}, {1, 1}, {-20, 0});
        auto* label = o->AddComponent<Label>();
        label->text = "Привет, мир\nsecond line";
        label->fontSize = 21;
        label->align = TextAlign::Left;

        DrawList out = Drawn();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].pixelSize, 32); // round(21 * 1.5)
        EXPECT_EQ(calls[0].wrap, 570);     // (400 - 20) * 1.5
        ASSERT_EQ(out.size(), 1u);
        // The fake text is narrower than the 570 pixels of the rect, 32 bytes making 512, so only
        // left alignment puts it at 115. Corner 3 is the top left one.
        EXPECT_EQ(out[0].pos[3].x, 115);      // left edge of the rect: 400 - 570 / 2
        EXPECT_EQ(out[0].pos[3].y, 300 - 16); // centred vertically

        Drawn();
        EXPECT_EQ(calls.size(), 1u); // cached
        Object* copy = Engine::Clone(o);
        // Under the scaled root the copy is drawn at the same size as the original, yet it still
        // may not share the original's texture.
        copy->SetParent(root, false);
        Drawn();
        EXPECT_EQ(calls.size(), 2u); // the copy renders its own
        label->text = "changed";
        Drawn();
        EXPECT_EQ(calls.size(), 3u);
        // Not laid out yet: no width to wrap at, so no wrapping rather than a glyph a line.
        Object* thin = Node("Thin", nullptr, {.5f, .5f}, {.5f, .5f}, {0, 40});
        thin->AddComponent<Label>()->text = "x";
        Drawn();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[3].wrap, 0);
        Engine::DestroyImmediate(thin);
        // Takes the title and its copy along, and with them their cached textures.
        Engine::DestroyImmediate(root);
    }
    EXPECT_EQ(Texture::LiveCount(), textures);
    // From here on no rasterizer is installed: a label then draws nothing instead of failing.
    TextRasterizer::Install(nullptr);
    Object* bare = Node("Bare", nullptr, {0, 0}, {1, 1}, {0, 0});
    bare->AddComponent<Label>()->text = "no rasterizer";
    EXPECT_TRUE(Drawn().empty());
}

// A node is drawn before its children, and they come before its next sibling: A, Child, then B.
TEST_F(UiTest, ImagesKeepAspectAndDrawInTreeOrder) {
    Texture picture(200, 100, "wide");
    Object* a = Node("A", nullptr, {0, 1}, {0, 1}, {100, 100}, {0, 0}, {0, 1});
    auto* image = a->AddComponent<ImageWidget>();
    image->picture = &picture;
    image->preserveAspect = true;
    Object* child = Node("Child", a, {0, 0}, {1, 1}, {0, 0});
    child->AddComponent<ImageWidget>()->color = {1, 0, 0, 1};
    Object* b = Node("B", nullptr, {0, 1}, {0, 1}, {50, 50}, {0, 0}, {0, 1});
    auto* rounded = b->AddComponent<ImageWidget>();
    rounded->color = {0, 0, 1, 1};
    rounded->cornerRadius = 10;

    DrawList out = Drawn();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0].texture, &picture);
    // The 200 x 100 picture is halved to fit the 100 x 100 node, which leaves a band 50 high from
    // y 25 to 75.
    EXPECT_EQ(out[0].pos[0], (Vec2{0, 75}));   // bottom-left of a 100 x 50 band, centred
    EXPECT_EQ(out[0].pos[2], (Vec2{100, 25})); // top-right
    EXPECT_EQ(out[0].uv[0], (Vec2{0, 0}));
    EXPECT_EQ(out[0].uv[2], (Vec2{1, 1}));
    EXPECT_EQ(out[1].color.r, 1); // the child over its parent
    // The rounded panel comes last and stays inside its rectangle, corners masked.
    float minX = 1e9f, maxX = -1e9f;
    bool masked = false;
    // Rounded corners take several quads, so everything after the first two belongs to B. Some of
    // them need a texture for the corner mask, and together they must span exactly 0 to 50 across.
    for (size_t i = 2; i < out.size(); ++i) {
        EXPECT_EQ(out[i].color.b, 1);
        masked = masked || out[i].texture != nullptr;
        for (Vec2 p : out[i].pos) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    }
    EXPECT_TRUE(masked);
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 50);
}
