/*
 * Converts between float channels and packed ARGB, alpha in the top byte.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace tess {

// A colour of four float channels, normally 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color&) const = default;

    static Color FromArgb(uint32_t p) {
        return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f,
                ((p >> 24) & 0xff) / 255.0f};
    }
    uint32_t ToArgb() const {
        auto q = [](float v) {
            // Adding 0.5 rounds instead of truncating: 0.5 becomes 128. Bytes from FromArgb
            // therefore come back unchanged.
            return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
    }
};

} // namespace tess
