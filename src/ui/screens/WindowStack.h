#pragma once

namespace tess {

class Object;

// What the back key (Esc on a desktop, the back key of a phone) may act on: only the window on
// top of the window root, and only while no window is on its way in or out, so one press never
// acts twice or opens a window over one that is still arriving.
class WindowStack {
  public:
    // Esc or the back key went down this frame.
    static bool BackPressed();
    // No window is being revealed or concealed, and no interstitial covers the screen.
    static bool Settled();
    // window is the last child of the window root and the stack is settled.
    static bool OnTop(const Object* window);
};

} // namespace tess
