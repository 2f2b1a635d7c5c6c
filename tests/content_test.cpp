/*
 * Checks that the registered scenes and window templates are put together the way the game needs
 * them. The fixture resets the engine and the dispatcher and registers the content anew; the tests
 * then load a scene or a template by name and walk its object tree. Buttons name their target
 * component and operation as text, so a misspelt binding would pass the compiler; here they are
 * compared with a table. Two tests also run a frame, because the first window and the change of
 * scene appear only then.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "boards/Board.h"
#include "boards/PlayView.h"
#include "content/Registry.h"
#include "events/EventDispatcher.h"
#include "flow/Bntplay.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "flow/showinter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ui/UIGroup.h"
#include "ui/UIRoot.h"

using namespace tess;

namespace {

struct ContentTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        EventDispatcher::ResetForTests();
        content::RegisterAll();
    }
    void TearDown() override {
        Engine::Reset();
        EventDispatcher::ResetForTests();
    }
    // Searches depth first and returns the first object of that name, or null. The starting object
    // itself is not considered.
    static Object* Below(Object* obj, const std::string& name) {
        for (Object* c : obj->Children()) {
            if (c->name == name) return c;
            if (Object* f = Below(c, name)) return f;
        }
        return nullptr;
    }
    // Collects in tree order and, unlike `Below`, includes the starting object.
    static void Buttons(Object* obj, std::vector<Button*>& out) {
        if (auto* b = obj->GetComponent<Button>()) out.push_back(b);
        for (Object* c : obj->Children())
            Buttons(c, out);
    }
};

TEST_F(ContentTest, GameSceneHoldsTheCatalogueTheControllerAndTheWindowRoot) {
    ASSERT_TRUE(Engine::LoadSceneNow("Firstone"));
    Scene& scene = Engine::ActiveScene();
    std::vector<std::string> roots;
    for (Object* r : scene.Roots())
        roots.push_back(r->name);
    // Compared as a list, so the order of the roots counts as well as their names.
    EXPECT_EQ(roots,
              (std::vector<std::string>{"Canvas", "Game", "Content", "Boards", "Main Camera"}));
    ASSERT_NE(scene.FindPath("Canvas/UIRoot"), nullptr);
    EXPECT_EQ(UIRoot::instance(), scene.FindPath("Canvas/UIRoot")->GetComponent<UIRoot>());

    auto* catalogue = scene.FindPath("Content")->GetComponent<Content>();
    // The ids are the same numbers that the main menu's buttons pass to `SelectGame`: 1, 2 and 3.
    struct Kind {
        int id;
        const char* title;
    } kinds[] = {{1, "Jigsaw"}, {2, "Logic"}, {3, "Mosaic"}};
    ASSERT_EQ(catalogue->games.size(), 3u);
    for (const Kind& k : kinds) {
        ASSERT_TRUE(catalogue->games.count(k.id)) << k.title;
        GameType* kind = catalogue->games.at(k.id).Get();
        EXPECT_EQ(kind->title, k.title);
        ASSERT_TRUE(kind->board) << k.title;
        // The catalogue must point at the board's template in the store scene, not at a board
        // standing in the loaded scene.
        EXPECT_TRUE(kind->board->object()->scene()->isStore) << k.title;
    }
    auto* game = scene.FindPath("Game")->GetComponent<Game>();
    EXPECT_EQ(game->content.Get(), catalogue);
    EXPECT_EQ(game->rootScene.Get(), scene.FindPath("Boards"));

    auto* cam = scene.FindPath("Main Camera")->GetComponent<Camera>();
    EXPECT_TRUE(cam->isMain);
    // It shows the whole play area, the picture's place and the bands beside it.
    ASSERT_NE(cam->object()->GetComponent<PlayView>(), nullptr);
    // The view must reach at least 604 units to either side and 340 up and down; the missing 0.01
    // allows for float rounding.
    const Rect view = PlayView::VisibleWorld();
    EXPECT_LE(view.xMin(), -603.99f);
    EXPECT_GE(view.xMax(), 603.99f);
    EXPECT_LE(view.yMin(), -339.99f);
    EXPECT_GE(view.yMax(), 339.99f);
    // The main camera must leave out the layer on which pieces are drawn.
    EXPECT_FALSE(cam->layerMask & Layers::Mask(Layers::PieceDrawing));

    // The main menu is looked for only after a frame has run.
    Engine::Frame(1 / 60.0f);
    EXPECT_NE(scene.FindPath("Canvas/UIRoot/Win_MainMenu"), nullptr);
}

TEST_F(ContentTest, WindowTemplatesCarryTheirScreenAndBindEveryButton) {
    struct Bound {
        const char* button;
        const char* op;
        // Empty for a button that passes no value, which is then checked through `hasValue`.
        std::optional<int> value;
    };
    struct Case {
        const char* window;
        bool stretched;
        std::vector<Bound> buttons;
    } cases[] = {
        {"Win_MainMenu",
         true,
         {{"Btn_Jigsaw", "SelectGame", 1},
          {"Btn_Logic", "SelectGame", 2},
          {"Btn_Mosaic", "SelectGame", 3},
          {"Btn_Continue", "Continue", {}}}},
        {"Win_GameMenu",
         true,
         {{"Btn_Back", "BackMainMenu", {}},
          {"Btn_Minus", "PrevSizeX", {}},
          {"Btn_Plus", "NextSizeY", {}},
          {"Btn_AddPicture", "AddPicture", {}}}},
        {"Win_InProgress",
         true,
         {{"Btn_Back", "BackMainMenu", {}},
          {"Btn_PrevPage", "PrevPage", {}},
          {"Btn_NextPage", "NextPage", {}}}},
        {"Win_Confirm", true, {{"Btn_Yes", "Yes", {}}, {"Btn_No", "No", {}}}},
        {"Win_AddPicture", true, {{"Btn_AddPath", "Add", {}}, {"Btn_Cancel", "Cancel", {}}}},
        {"Win_Board",
         true,
         {{"Btn_Menu", "OpenPause", {}},
          {"Btn_Picture", "HoldPicture", {}},
          {"Btn_Sound", "ToggleSound", {}},
          {"Btn_Fit", "Fit", {}},
          {"Btn_Spread", "Spread", {}},
          {"Btn_Edges", "Edges", {}}}},
        {"Win_GameOver",
         true,
         {{"Btn_Replay", "Replay", {}},
          {"Btn_NextPic", "NextPic", {}},
          {"Btn_GameMenu", "BackGameMenu", {}},
          {"Btn_MainMenu", "BackMainMenu", {}}}},
        {"Win_Pause",
         true,
         {{"Btn_Resume", "Resume", {}},
          {"Btn_Restart", "Restart", {}},
          {"Btn_GameMenu", "BackGameMenu", {}},
          {"Btn_MainMenu", "BackMainMenu", {}}}},
    };
    for (const Case& c : cases) {
        Object* tmpl = Engine::LoadTemplate(std::string("Store/") + c.window);
        ASSERT_NE(tmpl, nullptr) << c.window;
        EXPECT_EQ(tmpl->name, c.window);
        auto* rect = tmpl->GetComponent<RectNode>();
        ASSERT_NE(rect, nullptr) << c.window;
        // Stretched means anchored from corner (0, 0) to corner (1, 1), so that the window follows
        // its parent's size.
        EXPECT_EQ(rect->anchorMin == Vec2(0, 0) && rect->anchorMax == Vec2(1, 1), c.stretched)
            << c.window;
        EXPECT_NE(tmpl->GetComponent<Fader>(), nullptr) << c.window;
        EXPECT_NE(tmpl->GetComponent<UIGroup>(), nullptr) << c.window;
        // The screen component shares the window's name, so it is looked up by its type name as
        // text and no type has to be spelled out for each window.
        bool hasScreen = false;
        for (auto& comp : tmpl->Components())
            hasScreen = hasScreen || std::string(comp->TypeName()) == c.window;
        EXPECT_TRUE(hasScreen) << c.window;

        std::vector<Button*> buttons;
        Buttons(tmpl, buttons);
        std::set<std::string> names;
        // Names must be unique within a window, since `Below` finds only the first of them and a
        // second would go unchecked.
        for (Button* b : buttons)
            EXPECT_TRUE(names.insert(b->object()->name).second) << b->object()->name;
        // With unique names, an equal count and every listed button found, no button can be there
        // that the table lacks. A new button therefore needs a row here.
        EXPECT_EQ(buttons.size(), c.buttons.size()) << c.window;
        for (const Bound& want : c.buttons) {
            Object* obj = Below(tmpl, want.button);
            ASSERT_NE(obj, nullptr) << want.button;
            auto* b = obj->GetComponent<Button>();
            ASSERT_NE(b, nullptr) << want.button;
            // The target is the window's own screen component, named by the same text.
            EXPECT_EQ(b->targetType, c.window) << want.button;
            EXPECT_EQ(b->operation, want.op) << want.button;
            EXPECT_EQ(b->hasValue, want.value.has_value()) << want.button;
            if (want.value) {
                EXPECT_EQ(b->value, *want.value) << want.button;
            }
        }
    }
    // The thumbnail is no window: its button sits on the template's top object and is checked by
    // itself.
    Object* thumb = Engine::LoadTemplate("Store/UIImageItem");
    ASSERT_NE(thumb, nullptr);
    auto* b = thumb->GetComponent<Button>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->targetType, "UIImageItem");
    EXPECT_EQ(b->operation, "SelectImage");
}

TEST_F(ContentTest, PlayOnTheStartSceneOpensTheGameScene) {
    ASSERT_TRUE(Engine::LoadSceneNow("Start"));
    Scene& scene = Engine::ActiveScene();
    Object* canvas = scene.FindPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponent<Bntplay>(), nullptr);
    EXPECT_NE(canvas->GetComponent<showinter>(), nullptr);
    Object* play = Below(canvas, "Btn_Play");
    ASSERT_NE(play, nullptr);
    // Invoked directly, without a pointer press, so only the binding and its effect are tested.
    play->GetComponent<Button>()->Invoke();
    EXPECT_EQ(Engine::ActiveScene().name, "Start"); // the switch waits for the frame's end
    Engine::Frame(1 / 60.0f);
    // The active scene is asked for anew, as `scene` was taken before the switch.
    EXPECT_EQ(Engine::ActiveScene().name, "Firstone");
}

} // namespace
