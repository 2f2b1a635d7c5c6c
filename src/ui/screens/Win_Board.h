#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "ui/screens/PictureHint.h"

namespace tess {

// The overlay over a running board: the menu control that opens the pause window (Esc and the
// back key do the same), the clock and the move counter, and the "show picture" control. It keeps
// the game's clock and move count while its board plays.
class Win_Board : public ComponentOf<Win_Board> {
  public:
    static constexpr const char* kTypeName = "Win_Board";

    Ref<Label> labelClock;
    Ref<Label> labelMoves;
    Ref<Button> btnPicture; // held: the whole picture shows faintly over the pieces

    void Awake() override;
    void Start() override;
    void Update() override;

    // Opens the pause window, unless a window is already over the board or one is on its way.
    void OpenPause();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    bool Current() const;
    void ShowStats();

    Ref<Object> board_;
    Ref<PictureHint> hint_;
    static inline Ref<Win_Board> current_; // the overlay of the latest board start
};

} // namespace tess
