#pragma once
#include <memory>
#include <string>

#include "platform/FrontEnd.h"
#include "platform/backend/SdlPointer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace tess {

class SdlDrawer;
class WebGlDrawer;

// The browser page's canvas: drawn by our own WebGL 2 drawer (SDL's renderer on WebGL 1 when the
// page gives no WebGL 2, SDL's canvas 2D software renderer when it has no WebGL at all) at the
// device's pixel ratio, its size following the page's layout of the canvas, the mouse
// and the first finger of a touch screen driving the pointer. The page, not the game, sizes it.
class WebFrontEnd : public FrontEnd {
  public:
    static std::unique_ptr<FrontEnd> Create(std::string& error);
    ~WebFrontEnd() override;

    bool PumpEvents() override;
    void Present(const DrawList& list) override;
    void Draw(const DrawList& list) override;
    bool Screenshot(const DrawList& list, const std::string& path) override;
    float DisplayDpi() const override;
    void Resize(int width, int height) override;
    bool IsHeadless() const override { return false; }
    void ToggleFullScreen() override;

    // The smallest canvas, in CSS pixels, on which the game can be played; below it the page
    // says so and the game goes on drawing.
    static constexpr int kMinCssWidth = 240, kMinCssHeight = 160;

  private:
    WebFrontEnd() = default;
    // Brings the drawing buffer to the canvas's laid-out size times the pixel ratio.
    void FitCanvas();
    void HandleEvent(const SDL_Event& e);
    void LetGo();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WebGlDrawer> gl_; // when it draws, there is no SDL renderer
    std::unique_ptr<SdlDrawer> drawer_;
    SdlPointer pointer_;
    bool tooSmall_ = false;
    float ratio_ = 1;
};

} // namespace tess
