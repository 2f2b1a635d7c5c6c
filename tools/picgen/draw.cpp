/*
 * Paints basic shapes onto a Canvas and builds point lists for polygons. The painting functions
 * hand Canvas::shade a bounding box and a small function that decides, sample by sample, whether
 * the exact shape covers it. Most blend with mix and alpha, while glow adds light and
 * verticalGradient overwrites. Nothing is remembered between calls, so the order of calls alone
 * decides what lies on top.
 */
#include "draw.h"

#include <cmath>
#include <numbers>

void fillRect(Canvas& cv, float x0, float y0, float x1, float y1, Color c, float alpha) {
    cv.shade(x0, y0, x1, y1, [&](float, float, Color& p) { p = mix(p, c, alpha); });
}

void fillCircle(Canvas& cv, float cx, float cy, float r, Color c, float alpha) {
    float r2 = r * r;
    cv.shade(cx - r, cy - r, cx + r, cy + r, [&](float x, float y, Color& p) {
        float dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= r2) p = mix(p, c, alpha);
    });
}

void fillEllipse(Canvas& cv, float cx, float cy, float rx, float ry, Color c, float alpha) {
    cv.shade(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y, Color& p) {
        // Dividing by the radii turns the ellipse into a unit circle, so one comparison with 1 is
        // enough.
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy <= 1) p = mix(p, c, alpha);
    });
}

void fillRing(Canvas& cv, float cx, float cy, float r0, float r1, Color c, float alpha) {
    cv.shade(cx - r1, cy - r1, cx + r1, cy + r1, [&](float x, float y, Color& p) {
        float d = std::hypot(x - cx, y - cy);
        if (d >= r0 && d <= r1) p = mix(p, c, alpha);
    });
}

bool insidePolygon(const std::vector<Vec2>& pts, float x, float y) {
    bool in = false;
    // j trails i and starts at the last point, which closes the outline. For an empty list that
    // start value wraps, but the loop body does not run.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[j];
        // Each crossing to the right of the point flips the answer. An edge counts only when its
        // ends lie on different sides of y, so b.y - a.y cannot be zero in the division.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Either winding order works, and where an outline crosses itself the doubly enclosed parts stay
// unfilled.
void fillPolygon(Canvas& cv, const std::vector<Vec2>& pts, Color c, float alpha) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    cv.shade(x0, y0, x1, y1, [&](float x, float y, Color& p) {
        if (insidePolygon(pts, x, y)) p = mix(p, c, alpha);
    });
}

void strokeLine(Canvas& cv, Vec2 a, Vec2 b, float width, Color c, float alpha) {
    float h = width * 0.5f;
    Vec2 d = b - a;
    float len2 = d.x * d.x + d.y * d.y;
    cv.shade(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
             std::max(a.y, b.y) + h, [&](float x, float y, Color& p) {
                 // t is the nearest position along the line, and clamping it gives round ends.
                 // From (0,0) to (10,0), the point (12,0) has t = 1.2, cut to 1, so it is 2 away
                 // and painted only if width is at least 4. A line of zero length becomes a dot.
                 float t = len2 > 0 ? ((x - a.x) * d.x + (y - a.y) * d.y) / len2 : 0;
                 t = clamp01(t);
                 float dx = a.x + d.x * t - x, dy = a.y + d.y * t - y;
                 if (dx * dx + dy * dy <= h * h) p = mix(p, c, alpha);
             });
}

void strokePolyline(Canvas& cv, const std::vector<Vec2>& pts, float width, Color c, float alpha) {
    // The round ends of neighbouring segments overlap and close the joints. Fewer than two points
    // draw nothing.
    for (size_t i = 1; i < pts.size(); ++i)
        strokeLine(cv, pts[i - 1], pts[i], width, c, alpha);
}

void glow(Canvas& cv, float cx, float cy, float radius, Color c, float strength) {
    cv.shade(cx - radius, cy - radius, cx + radius, cy + radius, [&](float x, float y, Color& p) {
        float d = std::hypot(x - cx, y - cy) / radius;
        if (d >= 1) return;
        // Squared again below, this makes the fall-off (1 - d) to the fourth power: halfway out,
        // 1/16 of the strength is left.
        float f = (1 - d) * (1 - d);
        p = p + c * (f * f * strength);
    });
}

void verticalGradient(Canvas& cv, float y0, float y1, const Gradient& g) {
    // Samples just outside y0 to y1 take the first or last colour, because Gradient::at holds its
    // end stops.
    cv.shade(0, y0, static_cast<float>(cv.width()), y1,
             [&](float, float y, Color& p) { p = g.at((y - y0) / (y1 - y0)); });
}

std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points,
                             float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Five points give ten corners, 36 degrees apart, alternating between outer and inner. As
        // y grows downwards, a rotation of minus a quarter turn puts the first tip at the top.
        float a = rotation + i * std::numbers::pi_v<float> / points;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> regularPolygon(float cx, float cy, float r, int sides, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        float a = rotation + i * 2 * std::numbers::pi_v<float> / sides;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}
