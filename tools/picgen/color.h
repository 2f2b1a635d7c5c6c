/*
 * Colour arithmetic for the drawing code: operators, blends, conversions from hex and hue, and a
 * ramp over several stops. The blends do not clamp, so lights may add up past 1 and a weight
 * outside 0 to 1 extrapolates. The scalar helpers feed the colour ones: hsv wraps its hue with
 * fract, and Gradient eases between stops with smoothstep.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Colours are floating-point sRGB in [0,1]; values outside are clamped only when written out.
struct Color {
    float r = 0, g = 0, b = 0;
};

inline Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Color operator*(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Color operator*(float s, Color a) {
    return a * s;
}
inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

inline float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
inline float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}
// The two edges must differ. With edges 300 and 470, x = 385 gives t = 0.5 and a result of 0.5.
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float fract(float x) {
    return x - std::floor(x);
}

inline Color mix(Color a, Color b, float t) {
    return a + (b - a) * t;
}

inline Color hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

// Hue in turns so that callers can drift it freely without wrapping by hand.
inline Color hsv(float h, float s, float v) {
    // A hue of -0.25 wraps to 0.75 and becomes 4.5: sector 4, halfway through.
    h = fract(h) * 6;
    int i = static_cast<int>(h);
    float f = h - i;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

inline float luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// An amount of 0 gives grey, 1 the colour itself, and more than 1 pushes it further from grey.
inline Color saturate(Color c, float amount) {
    Color grey{luminance(c), luminance(c), luminance(c)};
    return mix(grey, c, amount);
}

struct Stop {
    float t;
    Color c;
};

// Piecewise-linear colour ramp; stops must be sorted by t.
class Gradient {
  public:
    // Needs at least one stop, since at reads the front and back without a check.
    Gradient(std::initializer_list<Stop> stops) : stops_(stops) {}
    Color at(float t) const {
        if (t <= stops_.front().t) return stops_.front().c;
        for (size_t i = 1; i < stops_.size(); ++i) {
            // Reaching stop i means t is above stop i - 1, so two stops with equal t make a hard
            // step and never a division by zero.
            if (t <= stops_[i].t) {
                const Stop& a = stops_[i - 1];
                const Stop& b = stops_[i];
                // A quarter of the way between two stops mixes in about 0.156 of the second
                // colour, not 0.25.
                return mix(a.c, b.c, smoothstep(0, 1, (t - a.t) / (b.t - a.t)));
            }
        }
        return stops_.back().c;
    }

  private:
    std::vector<Stop> stops_;
};
