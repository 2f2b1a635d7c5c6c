#pragma once

#include "canvas.h"

#include <vector>

struct Vec2 {
    float x, y;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

// Basic shapes; alpha blends over what is already there.
void fillRect(Canvas& cv, float x0, float y0, float x1, float y1, Color c, float alpha = 1);
void fillCircle(Canvas& cv, float cx, float cy, float r, Color c, float alpha = 1);
void fillEllipse(Canvas& cv, float cx, float cy, float rx, float ry, Color c, float alpha = 1);
void fillRing(Canvas& cv, float cx, float cy, float r0, float r1, Color c, float alpha = 1);
void fillPolygon(Canvas& cv, const std::vector<Vec2>& pts, Color c, float alpha = 1);
void strokeLine(Canvas& cv, Vec2 a, Vec2 b, float width, Color c, float alpha = 1);
void strokePolyline(Canvas& cv, const std::vector<Vec2>& pts, float width, Color c,
                    float alpha = 1);
// Soft additive light falling off smoothly to zero at the given radius.
void glow(Canvas& cv, float cx, float cy, float radius, Color c, float strength);
void verticalGradient(Canvas& cv, float y0, float y1, const Gradient& g);

bool insidePolygon(const std::vector<Vec2>& pts, float x, float y);
// Regular polygon / star outline around a centre, for patterns and ornaments.
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points,
                             float rotation);
std::vector<Vec2> regularPolygon(float cx, float cy, float r, int sides, float rotation);
