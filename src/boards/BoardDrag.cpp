#include "boards/BoardDrag.h"

#include <algorithm>

#include "platform/Screen.h"

namespace tess {

bool BoardDrag::OnScreen(Vec3 p) {
    return p.x >= 1 && p.y >= 1 && p.x <= float(Screen::width - 2) &&
           p.y <= float(Screen::height - 2);
}

std::optional<SolveMove> BoardDrag::Stroke(Vec3 from, Vec3 delta) {
    from.z = 0; // screen points carry the depth before the camera
    if (!OnScreen(from)) return std::nullopt;
    const float lo = 1, hiX = float(Screen::width - 2), hiY = float(Screen::height - 2);
    // The largest part of the line whose end stays on the screen.
    float t = 1;
    auto limit = [&t](float start, float d, float low, float high) {
        if (start + d * t > high && d > 0) t = std::min(t, (high - start) / d);
        if (start + d * t < low && d < 0) t = std::min(t, (low - start) / d);
    };
    limit(from.x, delta.x, lo, hiX);
    limit(from.y, delta.y, lo, hiY);
    t = std::clamp(t, 0.0f, 1.0f);
    return SolveMove{from, Vec3(from.x + delta.x * t, from.y + delta.y * t, 0)};
}

} // namespace tess
