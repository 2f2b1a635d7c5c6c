#pragma once
#include <cstdint>

namespace tess {

// Queues input as the window system would deliver it, so the window front end's handling can be
// driven without a person at the mouse. Window pixels, top-left origin; fingers in 0..1.
class SyntheticEvents {
  public:
    enum class Finger { Down, Motion, Up };
    // fromTouch: the copy SDL makes of a touch for programs that only read the mouse.
    static bool MouseButton(bool down, int x, int y, bool fromTouch = false);
    static bool MouseMotion(int x, int y, bool fromTouch = false);
    // Steps of the wheel, positive away from the player.
    static bool Wheel(float steps);
    static bool Touch(Finger phase, int64_t fingerId, float x, float y);
    // A key going down by SDL's name of it; repeat: the copies a held key sends.
    static bool KeyDown(const char* name, bool repeat = false);
    static bool WindowSizeChanged(int width, int height);
    static bool DropFile(const char* path);
    static bool Quit();
    // The system ending the app (a phone closing it from its task list).
    static bool AppTerminating();
};

} // namespace tess
