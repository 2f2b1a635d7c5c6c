#include "ui/screens/Win_Board.h"

#include <algorithm>

#include "boards/Board.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "boards/PlayView.h"
#include "events/EventDispatcher.h"
#include "flow/PlayStats.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/Time.h"
#include "ui/UIRoot.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/PlayingBoard.h"
#include "ui/screens/Win_Pause.h"
#include "ui/screens/WindowStack.h"

namespace tess {

namespace {
// The highest centre of a loose piece above the board's origin (the scatter bands end at 250),
// with a little room.
constexpr float kPiecesTop = 262;
// Smaller than this the controls are hard to hit; they then stay at this size.
constexpr float kSmallestControls = 0.6f;
constexpr float kCornerGap = 8.0f; // canvas units kept free between the two corner groups
} // namespace

// The game controller loads the overlay at every board start, right after the new board: the
// clock and the count start again, and nothing is paused.
void Win_Board::Awake() {
    current_ = this;
    Board::paused = false;
    PlayStats::Reset();
    EventDispatcher::Add(EventName::BoardMove, this, [this](const Args&) {
        if (Current()) PlayStats::CountMove();
    });
}

void Win_Board::Start() {
    UIRoot::Show(object(), 0, {});
    board_ = PlayingBoard::Find();
    // The logic board offers one piece at a time beside its picture: nothing to compare with.
    const bool hintable = board_ && !board_->GetComponent<Board_PuzzleLogic>();
    if (hintable) hint_ = PictureHint::Attach(*board_);
    if (btnPicture && !hint_) btnPicture->object()->SetActive(false);
    if (tableTools && !(board_ && board_->GetComponent<Board_Puzzle>()))
        tableTools->SetActive(false);
    ShowStats();
    FitCorners();
}

bool Win_Board::Current() const {
    return current_.Get() == this;
}

void Win_Board::Update() {
    if (WindowStack::BackPressed() && WindowStack::OnTop(object())) OpenPause();
    const bool finished = board_ && PlayingBoard::Finished(board_.Get());
    if (finished && !finished_) Celebrate();
    finished_ = finished;
    if (controls && controls->activeSelf() == finished) controls->SetActive(!finished);
    const bool playing = board_ && !finished;
    if (Current() && playing && !Board::paused) PlayStats::Tick(Time::deltaTime);
    if (hint_) {
        const bool held = btnPicture && btnPicture->pressed && Input::GetMouseButton(0);
        hint_->SetShown(held && playing && !Board::paused);
    }
    ShowStats();
    FitCorners();
}

void Win_Board::FitCorners() {
    if (corners.empty()) return;
    const RectNode* first = corners.front() ? corners.front()->GetComponent<RectNode>() : nullptr;
    if (!first) return;
    const float unit = UIRoot::size > 0 ? UIRoot::size : 1;
    float scale = 1;
    // The strip above the highest loose piece: the controls shrink into it, never below the
    // smallest size that is still easy to hit.
    // At the whole table's fit, whatever the zoom: the controls keep their size while the view
    // moves.
    const Camera* cam = Camera::main();
    if (cam && board_) {
        const Vec3 top = board_->WorldMatrix().Apply({0, kPiecesTop, 0});
        PlayView* view = PlayView::Main();
        const float y = view ? view->FitWorldToScreen(top).y : cam->WorldToScreen(top).y;
        const float strip = (static_cast<float>(Screen::height) - y) / unit; // canvas units
        scale = std::clamp(strip / first->sizeDelta.y, kSmallestControls, 1.0f);
    }
    // The two corner groups must also fit side by side: a narrow portrait phone has less width
    // than both at full size, and they would overlap in the middle.
    // With the table tools in the middle, each corner group needs as much room as the wider of
    // the two.
    float across = 0, widest = 0, middle = 0;
    for (const Ref<Object>& c : corners) {
        const RectNode* r = c && c->activeSelf() ? c->GetComponent<RectNode>() : nullptr;
        if (!r) continue;
        if (c == tableTools) {
            middle = r->sizeDelta.x + kCornerGap;
            continue;
        }
        across += r->sizeDelta.x;
        widest = std::max(widest, r->sizeDelta.x);
    }
    if (middle > 0) across = 2 * widest + middle;
    const float width = static_cast<float>(Screen::width) / unit - kCornerGap;
    if (across > 0 && width > 0) scale = std::min(scale, width / across);
    for (const Ref<Object>& c : corners)
        if (c) c->localScale = {scale, scale, 1};
}

void Win_Board::Celebrate() {
    if (!celebration) return;
    Rect area;
    if (!PlayingBoard::PictureOnCanvas(board_.Get(), area)) area = Rect{-100, -60, 200, 120};
    celebration->Burst(area);
}

void Win_Board::ToggleSound() {
    Sound::SetMuted(!Sound::Muted());
    ShowStats();
}

void Win_Board::ShowStats() {
    if (labelSound) labelSound->text = Sound::Muted() ? "\xE2\x99\xAA Off" : "\xE2\x99\xAA On";
    if (labelClock) labelClock->text = PlayText::Clock(PlayStats::seconds);
    if (labelMoves) labelMoves->text = PlayText::Moves(PlayStats::moves);
    if (labelProgress) {
        const auto* play =
            board_ ? dynamic_cast<const BoardBase*>(PlayingBoard::PlayOf(board_.Get())) : nullptr;
        labelProgress->text =
            play && play->PieceCount() > 0
                ? std::to_string(play->PiecesPlaced()) + " / " + std::to_string(play->PieceCount())
                : "";
        // The box holds "324 / 324" at the authored size; four-digit counts get a smaller type
        // rather than running under the mute switch beside it.
        if (progressSize_ <= 0) progressSize_ = labelProgress->fontSize;
        const size_t chars = labelProgress->text.size();
        labelProgress->fontSize = chars > 9 ? progressSize_ * 8.0f / float(chars) : progressSize_;
    }
    if (labelBuild) {
        // Only a capture of several pages takes long enough to be worth a word (one page is
        // done in a few frames).
        const auto* play =
            board_ ? dynamic_cast<const BoardBase*>(PlayingBoard::PlayOf(board_.Get())) : nullptr;
        const float done = play ? play->BuildProgress() : -1;
        // Before the pieces are cut, a long wait for the picture in its full detail.
        const float fetched = play ? play->FetchProgress() : -1;
        const bool shown = fetched >= 0 || (done >= 0 && play->captureLayout.Count() > 1);
        if (fetched >= 0)
            labelBuild->text = "Fetching the picture in full detail... " +
                               std::to_string(int(fetched * 100 + 0.5f)) + "%";
        else if (shown)
            labelBuild->text =
                "Cutting the pieces... " + std::to_string(int(done * 100 + 0.5f)) + "%";
        Object* node = labelBuild->object();
        if (node->activeSelf() != shown) node->SetActive(shown);
    }
    if (labelEdges) {
        const auto* jigsaw = board_ ? board_->GetComponent<Board_Puzzle>() : nullptr;
        labelEdges->text = jigsaw && jigsaw->edgesOnly ? "All" : "Edges";
    }
}

void Win_Board::Spread() {
    if (Board::paused) return;
    if (auto* jigsaw = board_ ? board_->GetComponent<Board_Puzzle>() : nullptr) jigsaw->Spread();
}

void Win_Board::Edges() {
    if (Board::paused) return;
    if (auto* jigsaw = board_ ? board_->GetComponent<Board_Puzzle>() : nullptr)
        jigsaw->ToggleEdges();
    ShowStats();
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
    if (op == "ToggleSound") {
        ToggleSound();
        return true;
    }
    if (op == "Fit") {
        if (PlayView* view = PlayView::Main()) view->ShowWhole();
        return true;
    }
    if (op == "Spread") {
        Spread();
        return true;
    }
    if (op == "Edges") {
        Edges();
        return true;
    }
    // The picture control works while held (Update); its release has nothing left to do.
    return op == "HoldPicture";
}

void Win_Board::Fields(FieldVisitor& v) {
    v.Field("labelClock", labelClock);
    v.Field("labelMoves", labelMoves);
    v.Field("btnPicture", btnPicture);
    v.Field("labelSound", labelSound);
    v.Field("celebration", celebration);
    v.Field("controls", controls);
    v.Field("corners", corners);
    v.Field("labelProgress", labelProgress);
    v.Field("labelBuild", labelBuild);
    v.Field("tableTools", tableTools);
    v.Field("labelEdges", labelEdges);
    v.Field("board", board_);
    v.Field("hint", hint_);
    v.Field("finished", finished_);
}

} // namespace tess
