#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Input.h"
#include "platform/Renderer.h"

namespace tess {

// What owns the window, the pointer and the drawing of the screen. The game never sees SDL; only
// the backend implements this.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // A real, resizable window with an accelerated renderer and vsync. nullptr with a message in
    // error when there is no display.
    static std::unique_ptr<FrontEnd> CreateWindowed(int width, int height, std::string& error);
    // No window: SDL's software renderer draws off screen, only when a screenshot is asked for.
    static std::unique_ptr<FrontEnd> CreateHeadless(int width, int height, std::string& error);

    // Reads pending events into Input and Screen; false once the player closed the window.
    virtual bool PumpEvents() = 0;
    // Draws a frame (the window shows it; headless does nothing). A window shows nothing new for
    // a list equal to the one it showed last (the same items over the same texture contents)
    // unless the window system asked for a redraw.
    virtual void Present(const DrawList& list) = 0;
    // Whether the last Present had nothing new to show: the loop may then wait for input.
    virtual bool ShowedNothingNew() const { return false; }
    // Sleeps until input arrives or the seconds pass. Front ends whose host owns the loop (a
    // browser's animation frame) return at once.
    virtual void WaitForInput(float seconds) { (void)seconds; }
    // Draws the list into the frame without showing or saving it (benchmarks measure drawing).
    virtual void Draw(const DrawList& list) = 0;
    // Draws the list and writes it as PNG. false with a log line on failure.
    virtual bool Screenshot(const DrawList& list, const std::string& path) = 0;
    // The display's density in dots per inch, 0 when unknown.
    virtual float DisplayDpi() const = 0;
    // Changes the screen size (headless: the off-screen surface; window: the window).
    virtual void Resize(int width, int height) = 0;
    virtual bool IsHeadless() const = 0;
    // Into full screen or back out (the window, or the page through the browser). Headless does
    // nothing.
    virtual void ToggleFullScreen() {}
};

// The key that the window system calls by this name ("Escape", "AC Back", "F3" ...); none for a
// name it does not know.
std::optional<Key> KeyFromName(const std::string& name);

// Installs the sound player over the platform's audio. Headless, or without an audio device,
// the game stays silent and the log says so in one line.
void InstallSound(bool headless);

// Installs the backend's picture loader and text rasteriser (SDL2_image, SDL2_ttf).
bool InstallBackendServices(std::string& error);

} // namespace tess
