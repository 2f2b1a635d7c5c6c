#pragma once
#include <functional>

namespace tess {

// The full-screen switch of whatever shows the game: a desktop window (also F11) or the browser
// page. The front end installs it; without one (headless) a toggle only logs a line.
class FullScreen {
  public:
    // Asks for full screen, or back out of it. The answer may come later (a browser asks the
    // player's leave) and may be no: the game goes on either way.
    static void Toggle();
    static void Install(std::function<void()> toggle);
};

} // namespace tess
