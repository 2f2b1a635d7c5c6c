/*
 * Turns an SDL surface into a Texture by converting it to 32-bit ARGB and copying the rows in
 * reverse order; the surface passed in stays the caller's, and only the converted copy is freed
 * here.
 */
#include "platform/backend/SurfaceTexture.h"

#include <cstring>

#include "platform/Log.h"
#include "platform/Texture.h"

namespace tess {

Texture* SurfaceTexture::ToTexture(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        Log::Write("Texture '" + name + "' not converted: " + SDL_GetError());
        return nullptr;
    }
    Texture* tex = Texture::Create(argb->w, argb->h, name);
    if (tex) {
        SDL_LockSurface(argb);
        const auto* src = static_cast<const unsigned char*>(argb->pixels);
        const size_t rowBytes = static_cast<size_t>(argb->w) * 4;
        // Of 3 rows, source row 0 lands in texture row 2. The source advances by pitch, which may
        // be more than rowBytes.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(tex->Data() + static_cast<size_t>(argb->h - 1 - y) * argb->w,
                        src + static_cast<size_t>(y) * argb->pitch, rowBytes);
        SDL_UnlockSurface(argb);
        tex->Apply();
    }
    SDL_FreeSurface(argb);
    return tex;
}

} // namespace tess
