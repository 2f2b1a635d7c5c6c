#include "platform/backend/WindowFrontEnd.h"

#include <algorithm>
#include <cmath>
#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/AppNotice.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "platform/backend/SdlKeys.h"

namespace tess {

bool WindowFrontEnd::OnlySoftwareOpenGl(const char* forcedSoftware, bool gpuDevice) {
    // Without a GPU device the system's OpenGL can only be a CPU rasteriser (Mesa's llvmpipe or
    // softpipe): starting it maps tens of megabytes of compiler and costs over a tenth of a second
    // before the first frame, and then draws no faster than SDL's own software renderer.
    if (forcedSoftware && *forcedSoftware && SDL_strcmp(forcedSoftware, "0") != 0) return true;
    return !gpuDevice;
}

namespace {

bool OnlySoftwareOpenGlHere() {
#if defined(__linux__)
    const bool gpu = access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
    return WindowFrontEnd::OnlySoftwareOpenGl(SDL_getenv("LIBGL_ALWAYS_SOFTWARE"), gpu);
#else
    return false; // elsewhere OpenGL, Direct3D or Metal has a GPU behind it
#endif
}

} // namespace

std::unique_ptr<FrontEnd> WindowFrontEnd::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "Window size " + std::to_string(width) + "x" + std::to_string(height) +
                " is not positive";
        return nullptr;
    }
    std::unique_ptr<WindowFrontEnd> fe(new WindowFrontEnd());
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // Probing for a Wayland compositor that is not there prints its own complaint.
    if (!chosen && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        error = std::string("No display: ") + SDL_GetError();
        return nullptr;
    }
    fe->videoStarted_ = true;
    // Without a display SDL quietly falls back to drivers that show nothing; those count only
    // when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !chosen &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = std::string("No display: only the '") + driver + "' video driver is available";
        return nullptr;
    }
    const bool software = OnlySoftwareOpenGlHere();
    // SDL's software renderer otherwise starts OpenGL once to ask whether it is accelerated;
    // the environment's own setting still wins.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    fe->window_ = SDL_CreateWindow("Tessera", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!fe->window_) {
        error = std::string("No window: ") + SDL_GetError();
        return nullptr;
    }
    if (!software)
        fe->renderer_ = SDL_CreateRenderer(fe->window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!fe->renderer_)
        fe->renderer_ =
            SDL_CreateRenderer(fe->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!fe->renderer_) fe->renderer_ = SDL_CreateRenderer(fe->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!fe->renderer_) {
        error = std::string("No renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    fe->drawer_ = std::make_unique<SdlDrawer>(fe->renderer_);
    SDL_RendererInfo info{};
    fe->software_ =
        SDL_GetRendererInfo(fe->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(fe->window_, &w, &h);
    fe->SyncScreen(w, h);
    return fe;
}

void WindowFrontEnd::PixelRatio(int windowW, int windowH, int pixelsW, int pixelsH, float& rx,
                                float& ry) {
    rx = windowW > 0 && pixelsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(windowW) : 1;
    ry = windowH > 0 && pixelsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(windowH) : 1;
}

void WindowFrontEnd::SyncScreen(int windowW, int windowH) {
    // The ratio comes from the window as it is now; the size from the event, which may be news
    // the window has not caught up with yet.
    int curW = 0, curH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &curW, &curH);
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) outW = curW, outH = curH;
    PixelRatio(curW, curH, outW, outH, ratioX_, ratioY_);
    Screen::width =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * ratioX_)));
    Screen::height =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * ratioY_)));
}

WindowFrontEnd::~WindowFrontEnd() {
    drawer_.reset(); // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowFrontEnd::HandleEvent(const SDL_Event& e, bool& quit) {
    switch (e.type) {
    case SDL_DROPFILE:
        if (e.drop.file) {
            Input::DropFile(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING: // a phone ending the app: close as the window would, keeping the game
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SyncScreen(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            redraw_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::Notify(AppNotice::FocusLost);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        Engine::Notify(AppNotice::Background);
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11) {
            if (!e.key.repeat) ToggleFullScreen();
            break;
        }
        // A held key repeats; the game acts on the press alone (but a held Backspace erases on).
        if (!e.key.repeat || e.key.keysym.sym == SDLK_BACKSPACE)
            Input::PressKey(SdlKeys::FromCode(e.key.keysym.sym));
        if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText())
            if (char* text = SDL_GetClipboardText()) {
                Input::TypeText(text);
                SDL_free(text);
            }
        break;
    case SDL_TEXTINPUT:
        Input::TypeText(e.text.text);
        break;
    default:
        pointer_.Handle(e, ratioX_, ratioY_);
        break;
    }
}

bool WindowFrontEnd::PumpEvents() {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e, quit);
    quit = quit || quitSeen_;
    quitSeen_ = false;
    return !quit;
}

void WindowFrontEnd::Present(const DrawList& list) {
    if (software_) {
        // The drawer knows what the window's surface shows: it draws only what differs, and says
        // whether anything did, without a comparison of the list here as well.
        drawer_->SetSurface(SDL_GetWindowSurface(window_));
        if (drawer_->KeepsWhatItShows()) {
            const bool drew = drawer_->Draw(list);
            nothingNew_ = !drew && !redraw_;
            if (!nothingNew_) SDL_RenderPresent(renderer_);
            redraw_ = false;
            shown_.clear(); // should the drawer stop knowing, the next frame is shown whole
            shownVersions_.clear();
            return;
        }
    }
    bool same = !redraw_ && list.size() == shown_.size() && Renderer::clearColor == shownClear_;
    for (size_t i = 0; same && i < list.size(); ++i)
        same = SameDrawItem(list[i], shown_[i]) &&
               (!list[i].texture || list[i].texture->Version() == shownVersions_[i]);
    nothingNew_ = same;
    if (same) return;
    Draw(list);
    SDL_RenderPresent(renderer_);
    shown_ = list;
    shownVersions_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        shownVersions_[i] = list[i].texture ? list[i].texture->Version() : 0;
    shownClear_ = Renderer::clearColor;
    redraw_ = false;
}

void WindowFrontEnd::WaitForInput(float seconds) {
    // The event that ends the wait is taken at once: left in the queue it could fall behind
    // SDL's end-of-poll marker and wait one frame more.
    const int ms = static_cast<int>(seconds * 1000.0f + 0.5f);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms > 0 ? ms : 1)) HandleEvent(e, quitSeen_);
}

void WindowFrontEnd::Draw(const DrawList& list) {
    // SDL's software renderer draws into the window's surface: the drawer writes its opaque
    // rectangles and plain copies there itself, as headless, several times faster than SDL's
    // general path (and with the same pixels).
    if (software_) drawer_->SetSurface(SDL_GetWindowSurface(window_));
    drawer_->Draw(list);
}

bool WindowFrontEnd::Screenshot(const DrawList& list, const std::string& path) {
    Draw(list);
    const bool ok = drawer_->SavePng(path);
    SDL_RenderPresent(renderer_);
    redraw_ = true; // the next frame draws the game's own list again
    return ok;
}

float WindowFrontEnd::DisplayDpi() const {
    const int display = SDL_GetWindowDisplayIndex(window_);
    float ddpi = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi > 0 ? ddpi : 0;
}

void WindowFrontEnd::ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The desktop's own size: no mode change, so nothing flickers and the window comes back.
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Write(std::string("Full screen refused: ") + SDL_GetError());
}

void WindowFrontEnd::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Write("Window not resized: size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not positive");
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    redraw_ = true;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SyncScreen(w, h);
}

} // namespace tess
