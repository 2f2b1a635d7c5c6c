#pragma once

namespace tess {

// What the front end tells the game about the app's life, as the engine delivers it
// (Engine::Notify): the window is closing, it lost the focus, or the app went to the background
// (a phone's home button, a hidden browser tab). Each is a moment to keep the game in play.
struct AppNotice {
    static constexpr const char* Closing = "AppClosing";
    static constexpr const char* FocusLost = "AppFocusLost";
    static constexpr const char* Background = "AppBackground";
};

} // namespace tess
