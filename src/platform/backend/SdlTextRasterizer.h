#pragma once
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "platform/Text.h"

namespace tess {

// Text through SDL_ttf; fonts are opened on first use, one per weight and pixel size.
class SdlTextRasterizer : public TextRasterizer {
  public:
    SdlTextRasterizer(std::string regularPath, std::string boldPath);
    ~SdlTextRasterizer() override;
    Texture* Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                    TextAlign align) override;

    static constexpr int kMaxPixelSize = 512;

    // Whether the font file opens and draws a glyph; false with SDL_ttf's reason in why. A
    // damaged file may still open and fail only at its glyphs.
    static bool CanDraw(const std::string& path, std::string& why);

  private:
    TTF_Font* Font(int pixelSize, bool bold);

    std::string regularPath_, boldPath_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

} // namespace tess
