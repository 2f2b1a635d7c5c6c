#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

class Camera;

// Fits the main camera (the one it sits on) so that the whole play area, the picture's place and
// the bands the pieces lie in, shows in the part of the screen that the banner at the bottom and
// the board's row of controls at the top leave free, at any screen shape, and again whenever the
// screen, its canvas scale or the banner changes.
class PlayView : public ComponentOf<PlayView> {
  public:
    static constexpr const char* kTypeName = "PlayView";

    // The picture's place and the bands beside it where the jigsaw scatters its pieces and the
    // logic board offers them (for pictures up to about 500 units wide), as half sizes.
    static constexpr float kScatterHalfWidth = 604, kScatterHalfHeight = 340;
    static inline const Vec2 kScatterArea{kScatterHalfWidth, kScatterHalfHeight};

    // Half the play area's width and height in world units, centred on the origin; each board
    // sets its own when it is built.
    Vec2 halfSize = kScatterArea;
    // Canvas units kept free at the top of the screen for the board's controls.
    float topReserve = 0;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fields(FieldVisitor& v) override;

    // Refits the camera when anything it depends on changed since the last fit.
    void Fit();

    // The screen rectangle (pixels, origin bottom-left) in which the board is seen: above the
    // banner and below the controls' row.
    static Rect FreeScreen(float topReserve);
    // What the main camera shows of the world in that rectangle, in world units (after a refit
    // of the main camera when it carries a PlayView). Without a main camera: an empty rectangle.
    static Rect VisibleWorld();

  private:
    int screenW_ = 0, screenH_ = 0, banner_ = -1;
    float canvas_ = -1;
    Vec2 fitted_; // the half size of the last fit
};

} // namespace tess
