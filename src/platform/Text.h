#pragma once
#include <memory>
#include <string>

#include "platform/Color.h"

namespace tess {

class Texture;

enum class TextAlign { Left, Center, Right };

// Turns UTF-8 text into a texture; the backend provides it (the game never sees the font library).
class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    // A texture of white glyphs with alpha coverage, lines broken at '\n' and to fit wrapWidth
    // pixels (0: no wrapping). nullptr for empty text. The caller owns the result.
    virtual Texture* Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth,
                            TextAlign align) = 0;
    static void Install(std::unique_ptr<TextRasterizer> r);
    static TextRasterizer* Get(); // may be none (then labels draw nothing)
};

} // namespace tess
