/*
 * Holds the board still through the shared flag Board::paused, which Awake sets and Resume and
 * Restart clear, while the two menu exits leave it set. Button messages arrive by name in
 * OnMessage; Update adds the back key as a second way to Resume.
 */
#include "ui/screens/Win_Pause.h"

#include "boards/Board.h"
#include "flow/PlayStats.h"
#include "ui/UIRoot.h"
#include "ui/screens/LeaveGame.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/WindowStack.h"

namespace tess {

void Win_Pause::Awake() {
    Board::paused = true;
}

void Win_Pause::Start() {
    // Filled once: play stands still while the window is open, so the figures need no refresh.
    if (labelStats)
        labelStats->text =
            PlayText::Clock(PlayStats::seconds) + "   " + PlayText::Moves(PlayStats::moves);
    UIRoot::Show(object(), 0, {});
}

void Win_Pause::Update() {
    if (WindowStack::BackPressed() && WindowStack::OnTop(object())) Resume();
}

void Win_Pause::Resume() {
    Board::paused = false;
    UIRoot::Close(object(), 0, {});
}

void Win_Pause::Restart() {
    Board::paused = false;
    LeaveGame::Replay(object());
}

// The board stays paused beneath the menus, as a finished one stays beneath them; the next board
// that starts plays again.
void Win_Pause::BackGameMenu() {
    LeaveGame::BackGameMenu();
}

void Win_Pause::BackMainMenu() {
    LeaveGame::BackMainMenu();
}

bool Win_Pause::OnMessage(std::string_view op, const Args*) {
    if (op == "Resume") {
        Resume();
    } else if (op == "Restart") {
        Restart();
    } else if (op == "BackGameMenu") {
        BackGameMenu();
    } else if (op == "BackMainMenu") {
        BackMainMenu();
    } else {
        return false;
    }
    return true;
}

void Win_Pause::Fields(FieldVisitor& v) {
    v.Field("labelStats", labelStats);
}

} // namespace tess
