/*
 * Builds SDL events by hand and puts them on SDL's own queue, where the next poll finds them among
 * the real ones. Each method starts from a zeroed event, fills in the fields its type needs and
 * hands it to Push, which stamps the time. The result tells only whether the event was queued, not
 * whether anything acted on it.
 */
#include "platform/backend/SyntheticEvents.h"

#include <SDL.h>

namespace tess {
namespace {
bool Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent gives 1 when queued, 0 when an event filter dropped it and a negative number
    // on failure, so only 1 counts.
    return SDL_PushEvent(&e) == 1;
}
} // namespace

bool SyntheticEvents::MouseButton(bool down, int x, int y, bool fromTouch) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // SDL marks the mouse events it makes from touches with this id, which lets a receiver tell
    // them from a real mouse.
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool SyntheticEvents::MouseMotion(int x, int y, bool fromTouch) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool SyntheticEvents::Wheel(float steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // The cast drops the fraction: 0.5 steps give y = 0, and only preciseY carries the half.
    e.wheel.y = static_cast<Sint32>(steps);
#if SDL_VERSION_ATLEAST(2, 0, 18)
    e.wheel.preciseY = steps;
#endif
    return Push(e);
}

bool SyntheticEvents::Touch(Finger phase, int64_t fingerId, float x, float y) {
    SDL_Event e{};
    e.type = phase == Finger::Down     ? SDL_FINGERDOWN
             : phase == Finger::Motion ? SDL_FINGERMOTION
                                       : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == Finger::Up ? 0.0f : 1.0f;
    return Push(e);
}

bool SyntheticEvents::KeyDown(const char* name, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    // A name SDL does not know gives SDLK_UNKNOWN, and the event is queued all the same.
    e.key.keysym.sym = SDL_GetKeyFromName(name);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return Push(e);
}

bool SyntheticEvents::WindowSizeChanged(int width, int height) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // This only announces a size; the window itself is not resized, so asking SDL for its size
    // still gives the old one.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = width;
    e.window.data2 = height;
    return Push(e);
}

bool SyntheticEvents::DropFile(const char* path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path); // the receiver frees it, as it frees the system's
    return Push(e);
}

bool SyntheticEvents::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

bool SyntheticEvents::AppTerminating() {
    SDL_Event e{};
    e.type = SDL_APP_TERMINATING;
    return Push(e);
}

} // namespace tess
