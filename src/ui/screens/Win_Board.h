#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "ui/screens/Celebration.h"
#include "ui/screens/PictureHint.h"

namespace tess {

// The overlay over a running board: the menu control that opens the pause window (Esc and the
// back key do the same), the clock, the move counter and the pieces in place, the "show picture"
// control and, on the jigsaw, Spread and Edges. It keeps the game's clock and move count while
// its board plays, the mute switch, and the celebration when the picture is complete.
class Win_Board : public ComponentOf<Win_Board> {
  public:
    static constexpr const char* kTypeName = "Win_Board";

    Ref<Label> labelClock;
    Ref<Label> labelMoves;
    Ref<Button> btnPicture; // held: the whole picture shows faintly over the pieces
    Ref<Label> labelSound;  // the mute switch's caption
    Ref<Celebration> celebration;
    Ref<Object> controls; // hidden once the picture is complete: the game-over window takes over
    // The two corner groups of controls; they shrink (down to a limit) so as to stay in the strip
    // above the highest point where a loose piece's centre can lie, so that no control covers
    // the spot where a piece is taken.
    std::vector<Ref<Object>> corners;
    Ref<Label> labelProgress; // the pieces placed out of all
    // How far the build of a board of several capture pages is, while it lasts.
    Ref<Label> labelBuild;
    // The jigsaw's Spread and Edges controls (hidden on the other boards) and the Edges caption.
    Ref<Object> tableTools;
    Ref<Label> labelEdges;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Opens the pause window, unless a window is already over the board or one is on its way.
    void OpenPause();
    void ToggleSound();
    // The jigsaw's table tools; on another board they do nothing.
    void Spread();
    void Edges();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    bool Current() const;
    void ShowStats();
    void Celebrate();
    void FitCorners();

    Ref<Object> board_;
    Ref<PictureHint> hint_;
    bool finished_ = false;                // the board was seen finished (and celebrated)
    float progressSize_ = 0;               // the progress label's authored type size
    static inline Ref<Win_Board> current_; // the overlay of the latest board start
};

} // namespace tess
