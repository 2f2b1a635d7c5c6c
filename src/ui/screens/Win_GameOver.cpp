#include "ui/screens/Win_GameOver.h"

#include "ui/UIRoot.h"
#include "ui/screens/LeaveGame.h"

namespace tess {

void Win_GameOver::Start() {
    UIRoot::Show(object(), 0, {});
}

void Win_GameOver::Replay() {
    LeaveGame::Replay(object());
}

void Win_GameOver::NextPic() {
    LeaveGame::NextPic(object());
}

void Win_GameOver::BackGameMenu() {
    LeaveGame::BackGameMenu();
}

void Win_GameOver::BackMainMenu() {
    LeaveGame::BackMainMenu();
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
