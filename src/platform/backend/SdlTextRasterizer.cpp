/*
 * Draws UTF-8 text into textures with SDL_ttf. Render checks its input, takes a font from the
 * cache behind Font, renders white glyphs to a surface and has SurfaceTexture copy that into a
 * texture. CanDraw stands apart: it opens and closes its own font and leaves the cache alone.
 * Nothing here starts SDL_ttf, so it has to be running before the first font is opened and until
 * the destructor has closed the last.
 */
#include "platform/backend/SdlTextRasterizer.h"

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/backend/SurfaceTexture.h"

namespace tess {

SdlTextRasterizer::SdlTextRasterizer(std::string regularPath, std::string boldPath)
    : regularPath_(std::move(regularPath)), boldPath_(std::move(boldPath)) {}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

bool SdlTextRasterizer::CanDraw(const std::string& path, std::string& why) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    if (!font) {
        why = TTF_GetError();
        return false;
    }
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, "Ag", SDL_Color{255, 255, 255, 255});
    if (!glyphs) why = TTF_GetError();
    // SDL_FreeSurface accepts null, and afterwards the pointer is only compared, not read.
    SDL_FreeSurface(glyphs);
    TTF_CloseFont(font);
    return glyphs != nullptr;
}

TTF_Font* SdlTextRasterizer::Font(int pixelSize, bool bold) {
    // The key holds the weight asked for, not the file used: without a bold path, bold and regular
    // at 20 px are two entries opened from one file.
    const auto key = std::make_pair(bold, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Without a bold face the regular one still shows the text.
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font)
        Log::Write("Font '" + path + "' not opened at " + std::to_string(pixelSize) +
                   " px: " + TTF_GetError());
    fonts_[key] = font; // a failure is remembered too, so it is logged once
    return font;
}

Texture* SdlTextRasterizer::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                                   TextAlign align) {
    if (utf8.empty()) return nullptr;
    if (pixelSize <= 0 || pixelSize > kMaxPixelSize) {
        Log::Write("Text not drawn: pixel size " + std::to_string(pixelSize) + " is outside 1.." +
                   std::to_string(kMaxPixelSize));
        return nullptr;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    // The alignment is state of the cached font, so it is set on every call; otherwise the last
    // caller's would remain.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at the newlines in the text.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!surface) {
        Log::Write("Text '" + utf8.substr(0, 40) + "' not drawn: " + TTF_GetError());
        return nullptr;
    }
    Texture* tex = SurfaceTexture::ToTexture(surface, "");
    SDL_FreeSurface(surface);
    return tex;
}

} // namespace tess
