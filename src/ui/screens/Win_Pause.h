#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace tess {

// The window over a game in play that the board's menu control, Esc or the back key opens: play
// and the clock stand still while it is open. Resume, restart, or leave for a menu.
class Win_Pause : public ComponentOf<Win_Pause> {
  public:
    static constexpr const char* kTypeName = "Win_Pause";
    static constexpr const char* kWindow = "Win_Pause"; // its template and window name

    Ref<Label> labelStats; // the time and moves so far

    void Awake() override;
    void Start() override;
    void Update() override;

    void Resume();
    void Restart();
    void BackGameMenu();
    void BackMainMenu();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;
};

} // namespace tess
