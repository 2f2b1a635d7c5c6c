#include "platform/backend/SdlDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/Texture.h"

namespace tess {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Rect ClipOf(const DrawItem& item) {
    const int x0 = static_cast<int>(std::lround(item.clipRect.xMin()));
    const int y0 = static_cast<int>(std::lround(item.clipRect.yMin()));
    const int x1 = static_cast<int>(std::lround(item.clipRect.xMax()));
    const int y1 = static_cast<int>(std::lround(item.clipRect.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SameClip(const DrawItem& a, const DrawItem& b) {
    if (a.clip != b.clip) return false;
    if (!a.clip) return true;
    const SDL_Rect ra = ClipOf(a), rb = ClipOf(b);
    return ra.x == rb.x && ra.y == rb.y && ra.w == rb.w && ra.h == rb.h;
}

} // namespace

SdlDrawer::~SdlDrawer() {
    for (auto& [key, up] : cache_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

SDL_Texture* SdlDrawer::Find(const Texture& t) {
    Upload& up = cache_[&t];
    up.lastFrame = frame_;
    if (up.version == t.Version() && up.width == t.width() && up.height == t.height())
        return up.texture;
    if (up.texture && (up.width != t.width() || up.height != t.height())) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    up.version = t.Version();
    up.width = t.width();
    up.height = t.height();
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, t.width(), t.height());
        if (!up.texture) {
            Log::Write("Texture '" + t.name + "' " + std::to_string(t.width()) + "x" +
                       std::to_string(t.height()) + " not drawn: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
    }
    // SDL's rows run top-down; ours bottom-up.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(up.texture, nullptr, &pixels, &pitch) != 0) {
        Log::Write("Texture '" + t.name + "' not uploaded: " + SDL_GetError());
        return up.texture;
    }
    const size_t rowBytes = static_cast<size_t>(t.width()) * 4;
    for (int y = 0; y < t.height(); ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch,
                    t.Data() + static_cast<size_t>(t.height() - 1 - y) * t.width(), rowBytes);
    SDL_UnlockTexture(up.texture);
    return up.texture;
}

void SdlDrawer::Flush(SDL_Texture* texture) {
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlDrawer::Draw(const DrawList& list) {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Color& bg = Renderer::clearColor;
    SDL_SetRenderDrawColor(renderer_, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer_);

    // Neighbouring items with the same texture and clip go out in one call; order is kept.
    const DrawItem* batchFirst = nullptr;
    SDL_Texture* batchTexture = nullptr;
    for (const DrawItem& item : list) {
        SDL_Texture* texture = item.texture ? Find(*item.texture) : nullptr;
        if (item.texture && !texture) continue;
        if (item.clip && (ClipOf(item).w == 0 || ClipOf(item).h == 0)) continue;
        if (!batchFirst || texture != batchTexture || !SameClip(*batchFirst, item)) {
            Flush(batchTexture);
            if (!batchFirst || !SameClip(*batchFirst, item)) {
                const SDL_Rect clip = ClipOf(item);
                SDL_RenderSetClipRect(renderer_, item.clip ? &clip : nullptr);
            }
            batchFirst = &item;
            batchTexture = texture;
        }
        const SDL_Color c{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                          Channel(item.color.a)};
        const int base = static_cast<int>(vertices_.size());
        for (int k = 0; k < 4; ++k)
            vertices_.push_back(
                {{item.pos[k].x, item.pos[k].y}, c, {item.uv[k].x, 1.0f - item.uv[k].y}});
        for (int k : {0, 1, 2, 0, 2, 3})
            indices_.push_back(base + k);
    }
    Flush(batchTexture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    EvictUnused();
}

void SdlDrawer::EvictUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastFrame >= 2) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlDrawer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (ok) {
        // The screen has no transparency; a window's back buffer may leave alpha undefined.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                                  static_cast<size_t>(y) * shot->pitch);
            for (int x = 0; x < w; ++x)
                row[x] |= 0xff000000u;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace tess
