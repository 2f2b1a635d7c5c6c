#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace tess {

// The keys the game answers to; the front end maps its own key codes onto these, and every other
// key arrives as Other. Plus is also the key that carries it unshifted ('='), on the keypad too.
enum class Key : int32_t { Other = 0, Escape, Back, F3, Plus, Minus, Zero, Backspace, Return };

// Pointer input for button 0; mouse and touch both drive it. Positions are screen pixels with the
// origin at the bottom-left corner and y up (the scenario language and screenshots use top-left,
// y down; the front end converts).
//
// Fingers: the first finger down drives the pointer. A finger that lands while the pointer is
// held by anything else (a second finger, the mouse) starts a multi-finger gesture: the pointer's
// press ends at once (as a release that no control takes for a click, see PointerCancelled), and
// no finger presses it again until every finger is up. The fingers themselves stay readable.
class Input {
  public:
    struct Touch {
        int64_t id = 0;
        Vec3 pos; // screen pixels, y up
    };

    static bool GetMouseButtonDown(int button); // went down this frame
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // went up this frame
    // The press that went up this frame was ended by a gesture, not let go by the player.
    static bool PointerCancelled();
    static Vec3 mousePosition();
    static bool GetKeyDown(Key key); // went down this frame
    // Wheel steps this frame: positive away from the player (zoom in), negative towards.
    static float WheelSteps();
    // The fingers down now, in the order they landed.
    static const std::vector<Touch>& Touches();
    // Files dropped onto the window this frame, as paths in UTF-8, in the order they came.
    static const std::vector<std::string>& DroppedFiles();
    // Text typed this frame (UTF-8; a paste arrives the same way), for a text field.
    static const std::string& TypedText();

    // Front end side: events arrive between frames; EndFrame clears the per-frame edges.
    static void SetPointer(float x, float yUp);
    static void Press();
    static void Release();
    static void PressKey(Key key);
    static void Wheel(float steps);
    static void TouchDown(int64_t id, float x, float yUp);
    static void TouchMove(int64_t id, float x, float yUp);
    static void TouchUp(int64_t id, float x, float yUp);
    // Every finger is forgotten (the window lost them); a press they drove ends.
    static void ForgetTouches();
    static void DropFile(const std::string& path);
    static void TypeText(const std::string& utf8);
    static void EndFrame();
    static void Reset();
};

} // namespace tess
