#pragma once
// Shared set-up for the board and piece tests: a fresh engine with the board templates, a main
// camera like the game scene's, and the game's choice of pieces and picture.
#include <gtest/gtest.h>

#include "boards/BoardSetup.h"
#include "content/Registry.h"
#include "events/EventDispatcher.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Texture.h"

#include "flow/Game.h"

namespace tess::testing {

inline void SetChoice(int32_t x, int32_t y, Texture* image) {
    Game::piecesX = x;
    Game::piecesY = y;
    Game::image = image;
}

// A picture whose every pixel tells where it came from, opaque.
inline Texture* MakePicture(int w, int h) {
    Texture* t = Texture::Create(w, h, "picture");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        0xff000000u | uint32_t((x * 7) & 0xff) << 16 |
                            uint32_t((y * 5) & 0xff) << 8 | uint32_t((x + y) & 0xff));
    t->Apply();
    return t;
}

struct BoardFixture : ::testing::Test {
    Camera* mainCam = nullptr;
    // The game's state is process-wide: put it back as it was for the tests that follow.
    int32_t savedX = 0, savedY = 0;
    Texture* savedImage = nullptr;
    void SetUp() override {
        savedX = Game::piecesX;
        savedY = Game::piecesY;
        savedImage = Game::image;
        Engine::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        content::RegisterBoardTemplates();
        Object* cam = Object::Create("Main Camera");
        cam->localPosition = Vec3(0, 0, -10);
        mainCam = cam->AddComponent<Camera>();
        mainCam->orthographicSize = 340;
        mainCam->isMain = true;
    }
    void TearDown() override {
        Engine::Reset();
        Input::Reset();
        SetChoice(savedX, savedY, savedImage);
        Screen::width = 1280;
        Screen::height = 720;
    }
    // One frame as the front end runs it: the frame, then the off-screen cameras.
    static void Step(float dt = 1 / 60.0f) {
        Engine::Frame(dt);
        Renderer::RenderOffscreen();
        Input::EndFrame();
    }
};

} // namespace tess::testing
