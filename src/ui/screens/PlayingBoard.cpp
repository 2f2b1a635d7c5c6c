#include "ui/screens/PlayingBoard.h"

#include "boards/Board.h"
#include "boards/Solvable.h"
#include "flow/Game.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"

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
    for (const auto& c : board->Components())
        if (auto* s = dynamic_cast<Solvable*>(c.get())) return s;
    return nullptr;
}

bool PlayingBoard::Finished(Object* board) {
    const Solvable* play = PlayOf(board);
    return play && play->SolveFinished();
}

} // namespace tess
