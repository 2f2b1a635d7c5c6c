#pragma once
#include <string>

#include <SDL.h>

namespace tess {

class Texture;

// Copies SDL surfaces (first row at the top) into textures (row 0 at the bottom).
class SurfaceTexture {
  public:
    // Any pixel format; nullptr with a log line naming `name` when the conversion fails.
    static Texture* ToTexture(SDL_Surface* surface, const std::string& name);
};

} // namespace tess
