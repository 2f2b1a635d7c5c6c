#pragma once
#include <optional>
#include <string>

#include <SDL.h>

#include "platform/Input.h"

namespace tess {

// SDL's key codes and key names, as the game's keys.
class SdlKeys {
  public:
    static Key FromCode(SDL_Keycode code);
    // SDL's name of a key ("Escape", "AC Back", "F3", "A" ...); none for a name SDL does not know.
    static std::optional<Key> FromName(const std::string& name);
};

} // namespace tess
