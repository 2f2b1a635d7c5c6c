#pragma once
#include "platform/Math.h"

namespace tess {

class PlayView;

// Turns the player's wheel, zoom keys, drags and double taps on empty table and two-finger
// pinches into changes of the main camera's view, and scrolls the view while a held piece is near
// the screen's edge. It changes only the view: the pieces never learn that it moved. No inertia:
// the view stops when the fingers or the pointer do.
class ViewGestures {
  public:
    struct Frame {
        bool pressOnTable = false; // the button went down this frame on no piece and no control
        bool holding = false;      // a piece is in the player's hand
    };
    // One frame of input, before the board plays it.
    void Update(PlayView& view, const Frame& f);
    bool Panning() const { return panning_; }
    bool Pinching() const { return pinching_; }

  private:
    void Pinch(PlayView& view);
    void TableTap(PlayView& view, Vec3 pointer);
    void EdgeScroll(PlayView& view, Vec3 pointer);

    bool panning_ = false;
    Vec3 panFrom_;
    Vec3 pressedAt_;
    bool pinching_ = false;
    float pinchDistance_ = 1;
    float pinchZoom_ = 1;
    Vec2 pinchWorld_;     // the world point that stays under the fingers' midpoint
    double tapTime_ = -1; // when the last press on empty table went down, for a double tap
    Vec3 tapAt_;
};

} // namespace tess
