#pragma once

union SDL_Event;

namespace tess {

// The pointer as both SDL front ends read it: the left mouse button, the wheel, and every finger
// (Input lets the first one drive the pointer and reads two as a gesture). Touches also arrive as
// synthetic mouse events; those are skipped, since the finger events already count.
class SdlPointer {
  public:
    // Takes a pointer event into Input; false for any other event. Mouse coordinates are scaled
    // by (scaleX, scaleY) into the screen's pixels; fingers come as fractions of the screen.
    bool Handle(const SDL_Event& e, float scaleX, float scaleY);
    // Forgets the fingers down (the page lost them, or the window its focus).
    void ForgetFinger();
};

} // namespace tess
