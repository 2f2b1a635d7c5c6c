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

bool SdlPointer::Handle(const SDL_Event& e, float scaleX, float scaleY) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            PointerAt(static_cast<float>(e.motion.x) * scaleX,
                      static_cast<float>(e.motion.y) * scaleY);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        PointerAt(static_cast<float>(e.button.x) * scaleX, static_cast<float>(e.button.y) * scaleY);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::Press();
        else
            Input::Release();
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.type == SDL_FINGERDOWN && !fingerDown_) {
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
        } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
            return true;
        }
        PointerAt(e.tfinger.x * static_cast<float>(Screen::width),
                  e.tfinger.y * static_cast<float>(Screen::height));
        if (e.type == SDL_FINGERDOWN) Input::Press();
        if (e.type == SDL_FINGERUP) {
            Input::Release();
            fingerDown_ = false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace tess
