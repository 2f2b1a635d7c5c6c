#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace tess {

// The main menu: one button per game kind, each passing the kind's ID, and Continue while a game is
// under way.
class Win_MainMenu : public ComponentOf<Win_MainMenu> {
  public:
    static constexpr const char* kTypeName = "Win_MainMenu";

    void Start() override;
    void SelectGame(int32_t value);
    // Opens "In progress", the games under way (the button shows only when there is one).
    void Continue();
    bool OnMessage(std::string_view op, const Args* args) override;

  private:
    Object* ContinueButton() const;
};

} // namespace tess
