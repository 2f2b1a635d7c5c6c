#pragma once
#include "platform/Math.h"

namespace tess {

// Pointer input for button 0; mouse and touch both drive it. Positions are screen pixels with the
// origin at the bottom-left corner and y up (the scenario language and screenshots use top-left,
// y down; the front end converts).
class Input {
  public:
    static bool GetMouseButtonDown(int button); // went down this frame
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // went up this frame
    static Vec3 mousePosition();

    // Front end side: events arrive between frames; EndFrame clears the per-frame edges.
    static void SetPointer(float x, float yUp);
    static void Press();
    static void Release();
    static void EndFrame();
    static void Reset();
};

} // namespace tess
