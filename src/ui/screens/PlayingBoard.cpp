/*
 * Finds the board in play by searching from the scene roots through a Game component to the
 * children of its rootScene, and answers questions about it. Nothing is cached, so each call to
 * Find sees the scenes as they are. Its result can go straight to the other methods, as each of
 * them accepts null.
 */
#include "ui/screens/PlayingBoard.h"

#include <algorithm>

#include "boards/Board.h"
#include "boards/Solvable.h"
#include "flow/Game.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "ui/UIRoot.h"

namespace tess {

Object* PlayingBoard::Find() {
    for (Scene* scene : Engine::Scenes()) {
        for (Object* top : scene->Roots()) {
            const Game* game = top->GetComponent<Game>();
            if (!game || !game->rootScene) continue;
            for (Object* child : game->rootScene->Children())
                if (!child->IsDestroyPending() && child->GetComponent<Board>()) return child;
        }
    }
    return nullptr;
}

Solvable* PlayingBoard::PlayOf(Object* board) {
    if (!board) return nullptr;
    // The play component is known only by its Solvable base, so each component is tested by cast
    // and the first match is taken.
    for (const auto& c : board->Components())
        if (auto* s = dynamic_cast<Solvable*>(c.get())) return s;
    return nullptr;
}

bool PlayingBoard::Finished(Object* board) {
    const Solvable* play = PlayOf(board);
    return play && play->SolveFinished();
}

bool PlayingBoard::PictureOnCanvas(Object* board, Rect& out) {
    const Object* over = board ? board->Find("PictOver") : nullptr;
    const Camera* cam = Camera::main();
    if (!over || !cam) return false;
    const Affine m = over->WorldMatrix();
    // The window root's canvas is centred on the screen and scaled by UIRoot::size.
    const float scale = UIRoot::size > 0 ? UIRoot::size : 1;
    const float halfW = static_cast<float>(Screen::width) / 2;
    const float halfH = static_cast<float>(Screen::height) / 2;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // Two opposite corners of the unit quad are enough for a picture whose sides run along the
    // screen's.
    for (Vec3 corner : {Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0)}) {
        const Vec3 p = cam->WorldToScreen(m.Apply(corner)); // pixels, bottom-left origin
        // Moves the origin to the screen's centre, then turns pixels into canvas units: on a
        // screen 1920 wide at scale 2, pixel 1200 becomes (1200 - 960) / 2 = 120.
        const float cx = (p.x - halfW) / scale, cy = (p.y - halfH) / scale;
        // The first corner sets the box outright; otherwise the starting zeros would stretch it to
        // the centre. Min and max keep the size positive whichever way the quad faces.
        x0 = first ? cx : std::min(x0, cx);
        x1 = first ? cx : std::max(x1, cx);
        y0 = first ? cy : std::min(y0, cy);
        y1 = first ? cy : std::max(y1, cy);
        first = false;
    }
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

} // namespace tess
