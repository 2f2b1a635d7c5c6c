#pragma once
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/backend/SdlPointer.h"

#include "platform/FrontEnd.h"
#include "platform/backend/SdlDrawer.h"

namespace tess {

// A resizable window drawn by an accelerated renderer with vsync (SDL's software renderer where
// there is no GPU);
// the mouse and the first finger on a touch screen drive the pointer. The window asks for the
// display's full density: the game draws at the drawable's size in pixels, and pointer positions,
// which the window system gives in points, are turned into those pixels.
class WindowFrontEnd : public FrontEnd {
  public:
    static std::unique_ptr<FrontEnd> Create(int width, int height, std::string& error);
    ~WindowFrontEnd() override;

    bool PumpEvents() override;
    void Present(const DrawList& list) override;
    bool ShowedNothingNew() const override { return nothingNew_; }
    void WaitForInput(float seconds) override;
    void Draw(const DrawList& list) override;
    bool Screenshot(const DrawList& list, const std::string& path) override;
    float DisplayDpi() const override;
    void Resize(int width, int height) override;
    bool IsHeadless() const override { return false; }
    // The desktop's full screen (F11 too); a refusal is one log line.
    void ToggleFullScreen() override;

    // Pixels of the drawable per window point, along x and y: 1 on most displays, 2 on a
    // high-density one that counts window sizes in points.
    static void PixelRatio(int windowW, int windowH, int pixelsW, int pixelsH, float& rx,
                           float& ry);
    // True where OpenGL could only run on the processor (no GPU device, or Mesa told to use its
    // software rasteriser): the window then takes SDL's software renderer, which starts at once.
    static bool OnlySoftwareOpenGl(const char* forcedSoftware, bool gpuDevice);

  private:
    WindowFrontEnd() = default;
    void HandleEvent(const SDL_Event& e, bool& quit);
    // The screen the game sees is the drawable, in pixels; windowW x windowH are points.
    void SyncScreen(int windowW, int windowH);

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    bool software_ = false;         // SDL's software renderer, drawing into the window's surface
    float ratioX_ = 1, ratioY_ = 1; // drawable pixels per window point
    // What the window shows, to skip frames that would show the same again.
    DrawList shown_;
    std::vector<uint64_t> shownVersions_;
    Color shownClear_;
    bool redraw_ = true; // the window system lost the picture, or nothing was shown yet
    bool nothingNew_ = false;
    bool quitSeen_ = false; // a quit taken while waiting, reported by the next PumpEvents
    SdlPointer pointer_;
};

} // namespace tess
