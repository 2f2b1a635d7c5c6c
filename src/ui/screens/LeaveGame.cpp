#include "ui/screens/LeaveGame.h"

#include <stdexcept>

#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "save/SaveKeeper.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"

namespace tess {

void LeaveGame::Replay(Object* window) {
    UIRoot::Close(window, 0, {});
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{Game::image});
}

void LeaveGame::NextPic(Object* window) {
    UIRoot::Close(window, 0, {});
    if (!Content::currentGame) throw std::logic_error("no game kind chosen");
    Game::image = Content::currentGame->GetNextPic(Game::image);
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{Game::image});
}

void LeaveGame::BackGameMenu() {
    SaveKeeper::KeepInPlay();
    EventDispatcher::SendEvent(EventName::GameSelect, Args{Game::gameID});
}

void LeaveGame::BackMainMenu() {
    SaveKeeper::KeepInPlay();
    UIRoot::CloseAll();
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

} // namespace tess
