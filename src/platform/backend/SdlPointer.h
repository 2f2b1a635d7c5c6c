#pragma once
#include <cstdint>

union SDL_Event;

namespace tess {

// The pointer as both SDL front ends read it: the left mouse button, and the first finger down,
// which drives the pointer until it lifts (other fingers are ignored). Touches also arrive as
// synthetic mouse events; those are skipped, since the finger events already count.
class SdlPointer {
  public:
    // Takes a pointer event into Input; false for any other event. Mouse coordinates are scaled
    // by (scaleX, scaleY) into the screen's pixels; fingers come as fractions of the screen.
    bool Handle(const SDL_Event& e, float scaleX, float scaleY);
    // Forgets the finger in hand (the page lost it, or the window its focus).
    void ForgetFinger() { fingerDown_ = false; }

  private:
    bool fingerDown_ = false;
    int64_t finger_ = 0; // SDL_FingerID
};

} // namespace tess
