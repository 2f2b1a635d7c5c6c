#pragma once
#include "platform/Component.h"

namespace tess {

// The window over a finished board: replay, next picture, game menu or main menu.
class Win_GameOver : public ComponentOf<Win_GameOver> {
  public:
    static constexpr const char* kTypeName = "Win_GameOver";

    void Start() override;
    void Replay();
    void NextPic();
    void BackGameMenu();
    void BackMainMenu();

    bool OnMessage(std::string_view op, const Args* args) override;
};

} // namespace tess
