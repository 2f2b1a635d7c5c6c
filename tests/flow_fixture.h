/*
 * Builds a small scene in code for each test and gives the tests ways to tap its buttons and read
 * back the windows and boards that remain. SetUp only resets shared state and registers the
 * templates and the scene; no scene object exists until Start loads it, which runs Build and then
 * two frames. A test therefore sets plainBoard or the static game state before Start, and uses
 * uiRoot and boards after it.
 */
#pragma once
// A small game scene for the flow and screen tests: the real window templates, a catalogue of
// three test pictures per kind, and board templates that record their build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/Board.h"
#include "content/Registry.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"

namespace flowtest {

using namespace tess;

// Stands in for a board component: counts its builds and notes the counts it was built with.
class RecordingBoard : public ComponentOf<RecordingBoard> {
  public:
    static constexpr const char* kTypeName = "RecordingBoard";
    // Static, so it adds up over all instances and outlives the scene; SetUp sets it back to 0 for
    // each test.
    static inline int builds = 0;
    int32_t builtX = 0, builtY = 0;
    Texture* builtWith = nullptr;
    bool OnMessage(std::string_view op, const Args* args) override {
        // Only a SetData message without arguments counts as a build; anything else returns false
        // and leaves the record untouched.
        if (op != "SetData" || args) return false;
        ++builds;
        builtX = Game::piecesX;
        builtY = Game::piecesY;
        builtWith = Game::image;
        return true;
    }
};

struct FlowFixture : ::testing::Test {
    Texture* A = nullptr;
    Texture* B = nullptr;
    Texture* C = nullptr;
    Object* uiRoot = nullptr;
    Object* boards = nullptr;
    bool plainBoard = false; // kind 2 gets a board without a builder

    void SetUp() override {
        Engine::Reset();
        EventDispatcher::ResetForTests();
        Log::Clear();
        // These statics outlive the scene, so each test starts them from known values. The piece
        // counts are not among them.
        Content::currentGame = nullptr;
        Game::gameID = 0;
        Game::image = nullptr;
        Game::AdCounter = 0;
        RecordingBoard::builds = 0;
        A = Texture::Create(4, 3, "A");
        B = Texture::Create(4, 3, "B");
        C = Texture::Create(4, 3, "C");
        content::RegisterWindowTemplates();
        Engine::RegisterTemplate("Store/Test_Board", [] {
            Object* o = Object::Create("TestBoard");
            o->AddComponent<Board>();
            o->AddComponent<RecordingBoard>();
            return o;
        });
        Engine::RegisterTemplate("Store/Test_PlainBoard", [] {
            Object* o = Object::Create("PlainBoard");
            o->AddComponent<Board>();
            return o;
        });
        // The builder captures this and runs later, from LoadSceneNow, so it sees members that a
        // test sets after SetUp.
        Engine::RegisterScene("FlowTest", [this](Scene&) { Build(); });
    }

    void TearDown() override {
        // The catalogue's kinds hold plain pointers to the textures, so the engine is reset before
        // the textures are deleted.
        Engine::Reset();
        EventDispatcher::ResetForTests();
        delete A;
        delete B;
        delete C;
    }

    void Build() {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        uiRoot = Object::Create("UIRoot", canvas);
        uiRoot->AddComponent<RectNode>();
        uiRoot->AddComponent<UIRoot>();
        Object* game = Object::Create("Game");
        auto* controller = game->AddComponent<Game>();
        Object* contentObj = Object::Create("Content");
        auto* catalogue = contentObj->AddComponent<Content>();
        auto kind = [&](int id, const char* title, const char* board,
                        std::vector<Texture*> images) {
            auto* t = Object::Create(title, contentObj)->AddComponent<GameType>();
            t->ID = id;
            t->title = title;
            // The kind refers to its board through the template's Board component, so a template
            // needs one even when it has no builder.
            t->board = Engine::LoadTemplate(board)->GetComponent<Board>();
            t->images = std::move(images);
        };
        kind(1, "Jigsaw", "Store/Test_Board", {A, B, C});
        kind(2, "Logic", plainBoard ? "Store/Test_PlainBoard" : "Store/Test_Board", {A});
        kind(3, "Mosaic", "Store/Test_Board", {});
        boards = Object::Create("Boards");
        controller->content = catalogue;
        controller->rootScene = boards;
    }

    void Start() {
        // A failed ASSERT_TRUE returns from Start alone: the frames are skipped, but the calling
        // test goes on.
        ASSERT_TRUE(Engine::LoadSceneNow("FlowTest"));
        Frames(2);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(1 / 60.0f);
    }

    // The windows under the root that are not on their way out.
    std::vector<std::string> Windows() const {
        std::vector<std::string> out;
        for (Object* w : uiRoot->Children())
            if (!w->IsDestroyPending()) out.push_back(w->name);
        return out;
    }
    Object* Window(const std::string& name) const {
        for (Object* w : uiRoot->Children())
            if (w->name == name && !w->IsDestroyPending()) return w;
        return nullptr;
    }
    // Finds an object by name below obj (depth first).
    static Object* Below(Object* obj, const std::string& name) {
        // Each child is compared before its own children are searched, so the first match in tree
        // order wins. The name of obj itself is not tested.
        for (Object* c : obj->Children()) {
            if (c->name == name) return c;
            if (Object* f = Below(c, name)) return f;
        }
        return nullptr;
    }
    // Taps the named button of the named window.
    void Click(const std::string& window, const std::string& button) {
        // The search begins at the open window, so equal button names in two windows are not mixed
        // up. The button is invoked directly, without input or a frame, so a test calls Frames
        // before it looks at the windows.
        Object* w = Window(window);
        ASSERT_NE(w, nullptr) << window;
        Object* b = Below(w, button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<Button>()->Invoke();
    }
    // An object marked for destruction can still be in the child list, so it is filtered out here.
    std::vector<Object*> Boards() const {
        std::vector<Object*> out;
        for (Object* b : boards->Children())
            if (!b->IsDestroyPending()) out.push_back(b);
        return out;
    }
};

} // namespace flowtest
