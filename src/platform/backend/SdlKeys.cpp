/*
 * Maps SDL key codes to the game's keys; a name is first resolved to a code and then takes the
 * same switch, so both routes agree.
 */
#include "platform/backend/SdlKeys.h"

namespace tess {

Key SdlKeys::FromCode(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_F3:
        return Key::F3;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return Key::Minus;
    case SDLK_0:
    case SDLK_KP_0:
        return Key::Zero;
    default:
        return Key::Other;
    }
}

std::optional<Key> SdlKeys::FromName(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    // A key SDL knows but the switch does not list, such as "A", gives Key::Other rather than
    // nullopt.
    return FromCode(code);
}

} // namespace tess
