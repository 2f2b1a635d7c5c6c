#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace tess {

// The window over a finished board: the time and moves of the game, then replay, next picture,
// game menu or main menu. Its panel stays clear of the finished picture at every screen shape.
class Win_GameOver : public ComponentOf<Win_GameOver> {
  public:
    static constexpr const char* kTypeName = "Win_GameOver";
    // The panel's two shapes at full size, in canvas units: buttons in a column beside the
    // picture, or two by two below or above it.
    static constexpr Vec2 kTall{188, 336};
    static constexpr Vec2 kWide{356, 236};
    // And on a tall screen: two by two with larger buttons, above or below the picture.
    static constexpr Vec2 kUpright{304, 272};

    Ref<Object> panel;
    Ref<Label> labelStats;

    void Start() override;
    void LateUpdate() override;
    void Replay();
    void NextPic();
    void BackGameMenu();
    void BackMainMenu();

    // Puts the panel, at the canvas's own scale or smaller, in the widest room beside, below or
    // above the picture (canvas units, centred on the window root), above the banner.
    void Place(const Rect* picture);

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;
};

} // namespace tess
