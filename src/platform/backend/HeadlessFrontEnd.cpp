/*
 * Draws lists into an off-screen SDL surface and saves them as PNG. Create returns an object only
 * once Open has built surface, renderer and drawer, so Draw and Screenshot use the drawer without
 * a null check. Resize replaces all three through the same Open.
 */
#include "platform/backend/HeadlessFrontEnd.h"

#include "platform/Log.h"
#include "platform/Screen.h"

namespace tess {
namespace {
// With both sides at this cap, the 32-bit surface takes 16384 x 16384 x 4 bytes, 1 GiB.
constexpr int kMaxSide = 16384;
}

std::unique_ptr<FrontEnd> HeadlessFrontEnd::Create(int width, int height, std::string& error) {
    std::unique_ptr<HeadlessFrontEnd> fe(new HeadlessFrontEnd());
    if (!fe->Open(width, height, error)) return nullptr;
    return fe;
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
    Close();
}

bool HeadlessFrontEnd::Open(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside 1.." + std::to_string(kMaxSide);
        return false;
    }
    // Built in locals first, so a failed resize leaves the old surface, renderer and Screen size
    // in use.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        error = std::string("Off-screen renderer not created: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    Close();
    surface_ = surface;
    renderer_ = renderer;
    drawer_ = std::make_unique<SdlDrawer>(renderer_, surface_);
    Screen::width = width;
    Screen::height = height;
    return true;
}

void HeadlessFrontEnd::Close() {
    drawer_.reset(); // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Nulled so that a repeated Close, as in the destructor after a failed first Open, frees
    // nothing twice.
    renderer_ = nullptr;
    surface_ = nullptr;
}

void HeadlessFrontEnd::Resize(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return;
    std::string error;
    if (!Open(width, height, error)) Log::Write("Screen not resized: " + error);
}

void HeadlessFrontEnd::Draw(const DrawList& list) {
    drawer_->Draw(list);
}

bool HeadlessFrontEnd::Screenshot(const DrawList& list, const std::string& path) {
    // Present does nothing here, so the list must be drawn before saving.
    drawer_->Draw(list);
    return drawer_->SavePng(path);
}

} // namespace tess
