// Frames on demand: a window shows a frame only when it differs from the one on screen, and the
// loop then sleeps until input; input during that sleep is taken in the very next frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "GameApp.h"
#include "dummy_video.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/backend/SyntheticEvents.h"

using namespace tess;

namespace {

struct IdleTest : ::testing::Test {
    tess::testing::DummyVideo video;
};

DrawItem Square(float x, float y, const Texture* tex) {
    DrawItem d;
    d.texture = tex;
    d.pos[0] = {x, y + 10};
    d.pos[1] = {x + 10, y + 10};
    d.pos[2] = {x + 10, y};
    d.pos[3] = {x, y};
    d.uv[0] = {0, 0};
    d.uv[1] = {1, 0};
    d.uv[2] = {1, 1};
    d.uv[3] = {0, 1};
    return d;
}

TEST_F(IdleTest, AWindowShowsAFrameOnlyWhenSomethingChanged) {
    std::string error;
    std::unique_ptr<FrontEnd> fe = FrontEnd::CreateWindowed(64, 48, error);
    if (!fe) GTEST_SKIP() << "no dummy video driver: " << error;
    ASSERT_TRUE(fe->PumpEvents());
    Texture tex(4, 4);
    tex.Fill(0xff00ff00u);
    DrawList list = {Square(2, 2, &tex)};
    struct Step {
        const char* what;
        std::function<void()> change;
        bool nothingNew;
    };
    const Step steps[] = {
        {"the first frame", [] {}, false},
        {"the same list again", [] {}, true},
        {"an item moved", [&] { list[0] = Square(3, 2, &tex); }, false},
        {"still again", [] {}, true},
        {"the texture's pixels changed", [&] { tex.Apply(); }, false},
        {"still again", [] {}, true},
        {"one item more", [&] { list.push_back(Square(20, 20, nullptr)); }, false},
        {"the background colour changed", [&] { Renderer::clearColor.r += 0.1f; }, false},
        {"a tint changed",
         [&] {
             list[1].color = {1, 0, 0, 1};
         },
         false},
        {"the window was resized",
         [&] {
             SyntheticEvents::WindowSizeChanged(80, 60);
             ASSERT_TRUE(fe->PumpEvents());
         },
         false},
        {"a screenshot was taken",
         [&] { EXPECT_TRUE(fe->Screenshot(list, ::testing::TempDir() + "/idle_shot.png")); },
         false},
        {"still after all that", [] {}, true},
    };
    const Color savedClear = Renderer::clearColor;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        fe->Present(list);
        EXPECT_EQ(fe->ShowedNothingNew(), s.nothingNew);
    }
    Renderer::clearColor = savedClear;
}

// The title screen, left alone, goes idle; a click on its play button during the idle sleep is
// taken by the next frame and leads to the main menu as it always did.
TEST_F(IdleTest, AnIdleGameTakesInputInTheNextFrame) {
    GameApp app;
    Assets::SetDir(TESSERA_SOURCE_ASSETS);
    Options o;
    o.width = 640;
    o.height = 360;
    o.seed = 3;
    if (app.Start(o)) GTEST_SKIP() << "no window on the dummy video driver";
    int frames = 0;
    while (app.Frame() && ++frames < 100 && !app.Idle()) {
    }
    ASSERT_TRUE(app.Idle()) << "the still title screen keeps showing new frames";

    Object* play = nullptr;
    std::function<void(Object*)> find = [&](Object* o) {
        if (o->name == "Btn_Play") play = o;
        for (size_t i = 0; i < o->ChildCount() && !play; ++i)
            find(o->Child(i));
    };
    for (Scene* s : Engine::Scenes())
        for (size_t i = 0; i < s->RootCount() && !play; ++i)
            find(s->Root(i));
    ASSERT_NE(play, nullptr);
    const Rect r = play->GetComponent<RectNode>()->ScreenRect();
    // Window pixels from the top-left corner, as the screen rectangle gives them.
    const int x = int(r.x + r.width / 2), y = int(r.y + r.height / 2);

    SyntheticEvents::MouseButton(true, x, y);
    app.Frame();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the press waited for a later frame";
    SyntheticEvents::MouseButton(false, x, y);
    bool menu = false;
    for (int i = 0; i < 10 && !menu; ++i) {
        app.Frame();
        for (Scene* s : Engine::Scenes())
            menu = menu || s->FindPath("Canvas/UIRoot/Win_MainMenu");
    }
    EXPECT_TRUE(menu);
    app.Stop(0);
}

} // namespace
