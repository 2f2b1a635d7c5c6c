#include "platform/backend/WebFrontEnd.h"

#include <SDL.h>
#include <emscripten.h>

#include "platform/AppNotice.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/backend/SdlDrawer.h"
#include "platform/backend/SdlKeys.h"
#include "platform/backend/WebGlDrawer.h"

namespace tess {
namespace {

// clang-format off
EM_JS(void, ShowNotice, (const char* text, int seconds), {
    if (Module["tesseraNotice"]) Module["tesseraNotice"](UTF8ToString(text), seconds);
});
EM_JS(void, PageFullScreen, (), {
    if (Module["tesseraFullScreen"]) Module["tesseraFullScreen"]();
});
// clang-format on

// One line in the console (the engine log) and the same words over the canvas, where the player
// sees them, for that many seconds (0: until taken away); an empty text takes the words away.
void Notice(const std::string& text, int seconds = 0) {
    if (!text.empty()) Log::Write(text);
    ShowNotice(text.c_str(), seconds);
}

} // namespace

std::unique_ptr<FrontEnd> WebFrontEnd::Create(std::string& error) {
    std::unique_ptr<WebFrontEnd> fe(new WebFrontEnd());
    // Keys go to the canvas, so the rest of the page (the file picker) keeps its own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("No canvas: ") + SDL_GetError();
        return nullptr;
    }
    fe->videoStarted_ = true;
    // The page lays the canvas out; SDL takes its CSS size and draws at the device's pixel ratio.
    fe->window_ = SDL_CreateWindow("Tessera", 0, 0, 640, 480,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!fe->window_) {
        error = std::string("No canvas: ") + SDL_GetError();
        return nullptr;
    }
    // Our own drawer where the page gives WebGL 2: it samples the capture as the native drawer
    // does (smooth when enlarged, averaged at the whole table, pieces' cut edges kept hard) and
    // keeps no copy of what it uploads. SDL's renderer otherwise, as before it.
    std::string glWhy;
    fe->gl_ = WebGlDrawer::Create("#canvas", glWhy);
    if (fe->gl_) {
        fe->FitCanvas();
        return fe;
    }
    fe->renderer_ = SDL_CreateRenderer(fe->window_, -1, SDL_RENDERER_ACCELERATED);
    if (fe->renderer_)
        Log::Write("WebGL 2 is not available (" + glWhy + "); the game draws through WebGL 1");
    if (!fe->renderer_) {
        const std::string why = SDL_GetError();
        // SDL's software path fills a frame of the canvas's CSS size, and a high-density canvas
        // would show it in its top-left corner only: without WebGL the canvas keeps one pixel
        // per CSS pixel (which also keeps the processor's work down), and the browser scales it.
        SDL_DestroyWindow(fe->window_);
        fe->window_ = SDL_CreateWindow("Tessera", 0, 0, 640, 480, SDL_WINDOW_RESIZABLE);
        if (!fe->window_) {
            error = std::string("No canvas: ") + SDL_GetError();
            return nullptr;
        }
        fe->renderer_ = SDL_CreateRenderer(fe->window_, -1, SDL_RENDERER_SOFTWARE);
        if (fe->renderer_)
            Notice("WebGL is not available (" + why + "); the game draws without it, more slowly",
                   12);
    }
    if (!fe->renderer_) {
        error = std::string("No renderer for the canvas: ") + SDL_GetError();
        return nullptr;
    }
    fe->drawer_ = std::make_unique<SdlDrawer>(fe->renderer_);
    fe->FitCanvas();
    return fe;
}

WebFrontEnd::~WebFrontEnd() {
    gl_.reset();
    drawer_.reset(); // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WebFrontEnd::FitCanvas() {
    int cssW = 0, cssH = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_, &cssW, &cssH);
    const bool sized = gl_ ? gl_->Size(w, h) : SDL_GetRendererOutputSize(renderer_, &w, &h) == 0;
    if (!sized || w <= 0 || h <= 0 || cssW <= 0 || cssH <= 0)
        return; // a hidden or collapsed canvas: the game keeps its last screen
    Screen::width = w;
    Screen::height = h;
    ratio_ = static_cast<float>(w) / static_cast<float>(cssW);
    const bool small = cssW < kMinCssWidth || cssH < kMinCssHeight;
    if (small != tooSmall_) {
        tooSmall_ = small;
        Notice(small ? "The window is too small to play (" + std::to_string(cssW) + "x" +
                           std::to_string(cssH) + "); make it larger"
                     : "");
    }
}

// A drag whose button or finger the page will never report up again (the pointer left the page,
// the tab was hidden) ends where the pointer was, as a release there would.
void WebFrontEnd::LetGo() {
    if (Input::GetMouseButton(0)) Input::Release();
    pointer_.ForgetFinger();
}

void WebFrontEnd::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // The page itself tells the game when it is hidden (app/WebMain.cpp), since a hidden page
        // runs no animation frames to read this in.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            LetGo();
            Engine::Notify(AppNotice::FocusLost);
        }
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) LetGo();
        break;
    case SDL_KEYDOWN:
        // A held key repeats; the game acts on the press alone.
        if (!e.key.repeat) Input::PressKey(SdlKeys::FromCode(e.key.keysym.sym));
        break;
    // Mouse coordinates come in CSS pixels; the screen is in device pixels.
    default:
        pointer_.Handle(e, ratio_, ratio_);
        break;
    }
}

bool WebFrontEnd::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
    FitCanvas();
    return true; // a page is never closed from inside; unloading simply ends it
}

// The browser shows what WebGL drew when the frame's call returns: there is nothing to present.
void WebFrontEnd::Present(const DrawList& list) {
    if (gl_) return gl_->Draw(list);
    drawer_->Draw(list);
    SDL_RenderPresent(renderer_);
}

void WebFrontEnd::Draw(const DrawList& list) {
    if (gl_) return gl_->Draw(list);
    drawer_->Draw(list);
}

bool WebFrontEnd::Screenshot(const DrawList& list, const std::string& path) {
    if (gl_) {
        gl_->Draw(list, true); // read back below, so drawn this frame
        return gl_->SavePng(path);
    }
    drawer_->Draw(list);
    const bool ok = drawer_->SavePng(path);
    SDL_RenderPresent(renderer_);
    return ok;
}

float WebFrontEnd::DisplayDpi() const {
    // A CSS pixel is 1/96 inch by definition; the canvas's own ratio (the device's, or 1 without
    // WebGL) turns it into the screen's pixels.
    return 96.0f * ratio_;
}

void WebFrontEnd::ToggleFullScreen() {
    // The page asks the browser, which may refuse (it then says so in the console).
    PageFullScreen();
}

void WebFrontEnd::Resize(int width, int height) {
    Log::Write("Screen " + std::to_string(width) + "x" + std::to_string(height) +
               " not taken: the page sizes the canvas");
    FitCanvas();
}

} // namespace tess
