#include "ui/screens/Win_GameOver.h"

#include <stdexcept>

#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"

namespace tess {

void Win_GameOver::Start() {
    UIRoot::Show(object(), 0, {});
}

void Win_GameOver::Replay() {
    UIRoot::Close(object(), 0, {});
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{Game::image});
}

void Win_GameOver::NextPic() {
    UIRoot::Close(object(), 0, {});
    if (!Content::currentGame) throw std::logic_error("Win_GameOver: no game kind chosen");
    Game::image = Content::currentGame->GetNextPic(Game::image);
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{Game::image});
}

void Win_GameOver::BackGameMenu() {
    EventDispatcher::SendEvent(EventName::GameSelect, Args{Game::gameID});
}

void Win_GameOver::BackMainMenu() {
    UIRoot::CloseAll();
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

bool Win_GameOver::OnMessage(std::string_view op, const Args*) {
    if (op == "Replay") {
        Replay();
    } else if (op == "NextPic") {
        NextPic();
    } else if (op == "BackGameMenu") {
        BackGameMenu();
    } else if (op == "BackMainMenu") {
        BackMainMenu();
    } else {
        return false;
    }
    return true;
}

} // namespace tess
