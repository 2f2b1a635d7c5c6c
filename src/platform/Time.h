#pragma once

namespace tess {

// Game time, advanced once per frame by the engine.
struct Time {
    static inline float deltaTime = 0; // duration of the last frame, seconds
    static inline double time = 0;     // game time at the start of the current frame
    static inline long long frameCount = 0;
};

} // namespace tess
