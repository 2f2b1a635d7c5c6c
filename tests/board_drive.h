#pragma once
// Pointer helpers for the logic and mosaic board tests: presses, drags and the solver's strokes
// given the way the scenario runner performs them (a press frame, moves, a release frame).
#include <functional>

#include "board_fixture.h"
#include "boards/Solvable.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace tess::testing {

inline Vec3 ScreenOf(const Object& node) {
    return Camera::main()->WorldToScreen(node.WorldPosition());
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

} // namespace tess::testing
