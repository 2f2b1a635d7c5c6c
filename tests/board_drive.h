#pragma once
// Pointer helpers for the logic and mosaic board tests: presses, drags and the solver's strokes
// given the way the scenario runner performs them (a press frame, moves, a release frame).
#include <functional>

#include "board_fixture.h"
#include "boards/Solvable.h"
#include "events/EventDispatcher.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "ui/UIRoot.h"
#include "util/Lib.h"

namespace tess::testing {

inline Vec3 ScreenOf(const Object& node) {
    return Camera::main()->WorldToScreen(node.WorldPosition());
}

// Screen pixels per world unit of the main camera: a drag of d pixels moves a piece d / this.
inline float PixelsPerUnit() {
    return float(Screen::height) / (2 * Camera::main()->orthographicSize);
}

inline void PressAt(Vec3 p, float dt = 1 / 60.0f) {
    Input::SetPointer(p.x, p.y);
    Input::Press();
    BoardFixture::Step(dt);
}
inline void MoveTo(Vec3 p, float dt = 1 / 60.0f) {
    Input::SetPointer(p.x, p.y);
    BoardFixture::Step(dt);
}
inline void ReleaseAt(Vec3 p, float dt = 1 / 60.0f) {
    Input::SetPointer(p.x, p.y);
    Input::Release();
    BoardFixture::Step(dt);
}
// As the scenario runner drags: a press frame, `steps` move frames along the line, a release.
inline void DragLine(Vec3 from, Vec3 to, int steps = 8) {
    PressAt(from);
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        MoveTo(from + (to - from) * t);
    }
    ReleaseAt(to);
}
inline void Frames(int n, float dt = 1 / 60.0f) {
    for (int i = 0; i < n; ++i)
        BoardFixture::Step(dt);
}

// Plays the board to its end the way the `solve` command does; false when it takes more than
// maxFrames frames.
inline bool Solve(Solvable& board, int maxFrames) {
    for (int frames = 0; frames < maxFrames;) {
        if (board.SolveFinished()) return true;
        if (auto m = board.NextSolveMove()) {
            DragLine(m->from, m->to);
            frames += 10;
        } else {
            BoardFixture::Step();
            ++frames;
        }
    }
    return board.SolveFinished();
}

// A board of kind B cloned from its store template under a scene root, started and captured,
// with the GameOver events it sends counted. Pointer movement is taken at canvas scale 1.
template <class B> struct BoardKindFixture : BoardFixture {
    Texture* picture = nullptr;
    B* board = nullptr;
    int gameOvers = 0;

    void SetUp() override {
        BoardFixture::SetUp();
        UIRoot::size = 1;
        EventDispatcher::ResetForTests();
    }
    void TearDown() override {
        BoardFixture::TearDown();
        delete picture;
    }
    // The capture waits 0.1 s and is drawn: a press takes a piece only where it is opaque.
    void Start(int pieces, int w, int h) {
        picture = MakePicture(w, h);
        SetChoice(pieces, pieces, picture);
        Object* sceneRoot = Object::Create("Root");
        board = Lib::AddObject<B>(
            Engine::LoadTemplate(std::string("Store/") + B::kTypeName)->template GetComponent<B>(),
            sceneRoot, true);
        Object* listener = Object::Create("Listener");
        EventDispatcher::Add(EventName::GameOver, listener->AddComponent<Lib>(),
                             [this] { ++gameOvers; });
        board->object()->SendMessage("SetData");
        for (int i = 0; i < 7 || (!board->texPuzzle && i < 60); ++i)
            BoardFixture::Step();
        ASSERT_NE(board->texPuzzle, nullptr);
    }
};

} // namespace tess::testing
