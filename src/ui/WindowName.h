#pragma once
#include <cstdint>
#include <string>

namespace tess {

// The windows the game opens. A value's text form names both the window template ("Store/" + text)
// and the loaded window's scene object.
enum class WindowName : int32_t {
    Win_MainMenu = 0,
    Win_GameMenu = 1,
    Win_Board = 2,
    Win_GameOver = 3,
};

// The text form: the enumerator's name; a value outside the enumeration gives its decimal digits.
inline std::string WindowNameText(WindowName name) {
    switch (name) {
    case WindowName::Win_MainMenu:
        return "Win_MainMenu";
    case WindowName::Win_GameMenu:
        return "Win_GameMenu";
    case WindowName::Win_Board:
        return "Win_Board";
    case WindowName::Win_GameOver:
        return "Win_GameOver";
    }
    return std::to_string(static_cast<int32_t>(name));
}

} // namespace tess
