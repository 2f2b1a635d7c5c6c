/*
 * Value types for a flat scene: vectors, rectangles and an affine placement whose xy part is a 2x2
 * matrix with a translation, while z is scaled and shifted on its own. Compose builds a placement
 * from position, rotation and scale, the product chains placements parent first, and Inverse leads
 * from parent space back to local space. There is no shared state.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace tess {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Linear interpolation with the factor clamped to [0, 1].
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(Vec2 p) const {
        // The minimum edges are inside and the maximum edges are not, so neighbours sharing an
        // edge do not both claim a point on it. A zero or negative width or height contains
        // nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// 2D affine placement with a separate depth: the scene is flat, rotations turn about z.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1; // columns: (a, b) is the x axis, (c, d) the y axis
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;

    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
    }
    Vec3 ApplyVector(Vec3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
    // The right operand acts first, so a world matrix is parent * local. If this one moves x by 10
    // and o scales x by 2, x = 3 becomes 6 and then 16.
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        r.sz = sz * o.sz;
        r.tz = sz * o.tz + tz;
        return r;
    }
    Affine Inverse() const {
        Affine r;
        float det = a * d - b * c;
        // A zero x or y scale gives det 0. The tiny divisor turns ordinary inputs into huge finite
        // values instead of infinities or NaN.
        if (det == 0) det = 1e-20f;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // Needs r.a to r.d already inverted. For scale 2 and tx 10, r.a is 0.5 and r.tx is -5,
        // which takes x = 16 back to 3.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        r.sz = sz != 0 ? 1 / sz : 1e20f;
        r.tz = -tz * r.sz;
        return r;
    }
    static Affine Compose(Vec3 pos, float rotationDeg, Vec3 scale) {
        float rad = rotationDeg * 3.14159265358979f / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        Affine m;
        m.a = cs * scale.x;
        m.b = sn * scale.x;
        // With this sign a positive angle turns x towards y: at 90 degrees and scale 1, (1, 0)
        // lands on about (0, 1).
        m.c = -sn * scale.y;
        m.d = cs * scale.y;
        m.tx = pos.x;
        m.ty = pos.y;
        m.sz = scale.z;
        m.tz = pos.z;
        return m;
    }
};

} // namespace tess
