/*
 * Feeds SDL mouse, wheel and finger events into Input, with positions turned from y down to y up.
 * Mouse positions are multiplied by the caller's scale, while finger positions arrive as fractions
 * of the window and are multiplied by the Screen size instead. A true result means the event was
 * of a pointer kind, even if it was ignored.
 */
#include "platform/backend/SdlPointer.h"

#include <SDL.h>

#include "platform/Input.h"
#include "platform/Screen.h"

namespace tess {
namespace {

// Window coordinates have y down; the game's screen has y up.
void PointerAt(float x, float y) {
    Input::SetPointer(x, static_cast<float>(Screen::height) - y);
}

} // namespace

void SdlPointer::ForgetFinger() {
    Input::ForgetTouches();
}

bool SdlPointer::Handle(const SDL_Event& e, float scaleX, float scaleY) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            PointerAt(static_cast<float>(e.motion.x) * scaleX,
                      static_cast<float>(e.motion.y) * scaleY);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also synthesise mouse events from touches; taking them would count a finger
        // twice, as it already arrives through the finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        // The position is set before the press or release, so Input has the place of this click
        // when the button changes.
        PointerAt(static_cast<float>(e.button.x) * scaleX, static_cast<float>(e.button.y) * scaleY);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::Press();
        else
            Input::Release();
        return true;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        float steps = e.wheel.preciseY;
#else
        float steps = static_cast<float>(e.wheel.y);
#endif
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        Input::Wheel(steps);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Every finger goes to Input, which lets the first one drive the pointer.
        const float x = e.tfinger.x * static_cast<float>(Screen::width);
        // With a height of 800, a touch at 0.25 from the top gives 800 - 200 = 600.
        const float y =
            static_cast<float>(Screen::height) - e.tfinger.y * static_cast<float>(Screen::height);
        const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) Input::TouchDown(id, x, y);
        if (e.type == SDL_FINGERMOTION) Input::TouchMove(id, x, y);
        if (e.type == SDL_FINGERUP) Input::TouchUp(id, x, y);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tess
