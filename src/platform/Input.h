#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace tess {

// The keys the game answers to; the front end maps its own key codes onto these, and every other
// key arrives as Other.
enum class Key : int32_t { Other = 0, Escape, Back, F3, Backspace, Return };

// Pointer input for button 0; mouse and touch both drive it. Positions are screen pixels with the
// origin at the bottom-left corner and y up (the scenario language and screenshots use top-left,
// y down; the front end converts).
class Input {
  public:
    static bool GetMouseButtonDown(int button); // went down this frame
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // went up this frame
    static Vec3 mousePosition();
    static bool GetKeyDown(Key key); // went down this frame
    // Files dropped onto the window this frame, as paths in UTF-8, in the order they came.
    static const std::vector<std::string>& DroppedFiles();
    // Text typed this frame (UTF-8; a paste arrives the same way), for a text field.
    static const std::string& TypedText();

    // Front end side: events arrive between frames; EndFrame clears the per-frame edges.
    static void SetPointer(float x, float yUp);
    static void Press();
    static void Release();
    static void PressKey(Key key);
    static void DropFile(const std::string& path);
    static void TypeText(const std::string& utf8);
    static void EndFrame();
    static void Reset();
};

} // namespace tess
