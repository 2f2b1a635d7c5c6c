#include "ui/screens/Win_Board.h"

#include "boards/Board.h"
#include "boards/Board_PuzzleLogic.h"
#include "events/EventDispatcher.h"
#include "flow/PlayStats.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "ui/UIRoot.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/PlayingBoard.h"
#include "ui/screens/Win_Pause.h"
#include "ui/screens/WindowStack.h"

namespace tess {

// The game controller loads the overlay at every board start, right after the new board: the
// clock and the count start again, and nothing is paused.
void Win_Board::Awake() {
    current_ = this;
    Board::paused = false;
    PlayStats::Reset();
    EventDispatcher::Add(EventName::BoardMove, this, [this](const Args&) {
        if (Current()) PlayStats::moves += 1;
    });
}

void Win_Board::Start() {
    UIRoot::Show(object(), 0, {});
    board_ = PlayingBoard::Find();
    // The logic board offers one piece at a time beside its picture: nothing to compare with.
    const bool hintable = board_ && !board_->GetComponent<Board_PuzzleLogic>();
    if (hintable) hint_ = PictureHint::Attach(*board_);
    if (btnPicture && !hint_) btnPicture->object()->SetActive(false);
    ShowStats();
}

bool Win_Board::Current() const {
    return current_.Get() == this;
}

void Win_Board::Update() {
    if (WindowStack::BackPressed() && WindowStack::OnTop(object())) OpenPause();
    const bool playing = board_ && !PlayingBoard::Finished(board_.Get());
    if (Current() && playing && !Board::paused) PlayStats::seconds += Time::deltaTime;
    if (hint_) {
        const bool held = btnPicture && btnPicture->pressed && Input::GetMouseButton(0);
        hint_->SetShown(held && playing && !Board::paused);
    }
    ShowStats();
}

void Win_Board::ShowStats() {
    if (labelClock) labelClock->text = PlayText::Clock(PlayStats::seconds);
    if (labelMoves) labelMoves->text = PlayText::Moves(PlayStats::moves);
}

void Win_Board::OpenPause() {
    if (!WindowStack::OnTop(object())) return;
    if (board_ && PlayingBoard::Finished(board_.Get())) return; // the game-over window is coming
    UIRoot::Load(Win_Pause::kWindow, nullptr);
}

bool Win_Board::OnMessage(std::string_view op, const Args*) {
    if (op == "OpenPause") {
        OpenPause();
        return true;
    }
    // The picture control works while held (Update); its release has nothing left to do.
    return op == "HoldPicture";
}

void Win_Board::Fields(FieldVisitor& v) {
    v.Field("labelClock", labelClock);
    v.Field("labelMoves", labelMoves);
    v.Field("btnPicture", btnPicture);
    v.Field("board", board_);
    v.Field("hint", hint_);
}

} // namespace tess
