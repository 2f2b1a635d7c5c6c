#pragma once

namespace tess {

// The screen as the game sees it; the front end sets it before each frame.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 160; // 0 when the platform cannot tell
};

} // namespace tess
