#include "pieces/JointMasks.h"

#include <algorithm>
#include <array>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace tess {
namespace {

// A classic tab, symmetric about its centre line: a flared shoulder, a narrow neck, a round head.
// Along-edge values are fractions of the side, heights fractions of the margin (half a side).
struct TabShape {
    float centre;
    float flare; // half width where the tab meets the edge
    float neck;  // half width at the narrowest point
    float neckY;
    float head; // half width at the widest point of the head
    float headY;
    float top;
};

// A piece can have a blank on every side, and its neighbours' tabs then all reach into it: the
// heads stay shallow and narrow enough that two blanks of adjacent sides keep a tenth of the side
// between them (the corner between them stays firmly on the piece) whichever shapes meet, the
// centres shifted at most 0.015 either way. The head's height above its widest point is twice
// its half width (in margin units) or near it, so it is round.
constexpr std::array<TabShape, 5> kShapes{{
    {0.500f, 0.13f, 0.085f, 0.17f, 0.145f, 0.40f, 0.68f},
    {0.485f, 0.12f, 0.080f, 0.16f, 0.135f, 0.38f, 0.64f},
    {0.515f, 0.14f, 0.088f, 0.19f, 0.148f, 0.42f, 0.70f},
    {0.500f, 0.12f, 0.078f, 0.15f, 0.130f, 0.36f, 0.62f},
    {0.490f, 0.14f, 0.088f, 0.20f, 0.145f, 0.42f, 0.70f},
}};

Vec2 Cubic(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    const float s = 1 - t;
    return a * (s * s * s) + b * (3 * s * s * t) + c * (3 * s * t * t) + d * (t * t * t);
}

// The outline as a closed polygon: up the right side, over the head, down the left side; the
// edge itself closes it.
std::vector<Vec2> Outline(const TabShape& k) {
    // Right half, offsets from the centre line, from the edge up to the top of the head.
    const std::array<std::array<Vec2, 4>, 3> half{{
        {{{k.flare, 0},
          {k.flare - (k.flare - k.neck) * 0.6f, 0},
          {k.neck, k.neckY * 0.45f},
          {k.neck, k.neckY}}},
        {{{k.neck, k.neckY},
          {k.neck, k.neckY + (k.headY - k.neckY) * 0.5f},
          {k.head, k.headY - (k.headY - k.neckY) * 0.6f},
          {k.head, k.headY}}},
        {{{k.head, k.headY},
          {k.head, k.headY + (k.top - k.headY) * 0.55f},
          {k.head * 0.55f, k.top},
          {0, k.top}}},
    }};
    constexpr int kSteps = 32;
    std::vector<Vec2> right;
    for (const auto& seg : half)
        for (int i = 0; i < kSteps; ++i)
            right.push_back(Cubic(seg[0], seg[1], seg[2], seg[3], float(i) / kSteps));
    right.push_back({0, k.top});
    std::vector<Vec2> poly;
    for (const Vec2& p : right)
        poly.push_back({k.centre + p.x, p.y});
    for (size_t i = right.size() - 1; i-- > 0;)
        poly.push_back({k.centre - right[i].x, right[i].y});
    return poly;
}

Texture* Rasterise(const std::vector<Vec2>& poly, const char* name) {
    Texture* t = Texture::Create(JointMasks::kWidth, JointMasks::kHeight, name);
    t->Fill(0);
    std::vector<float> xs;
    for (int y = 0; y < JointMasks::kHeight; ++y) {
        const float sy = (float(y) + 0.5f) / JointMasks::kHeight;
        xs.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if ((a.y <= sy) == (b.y <= sy)) continue;
            xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = 0; x < JointMasks::kWidth; ++x) {
                const float sx = (float(x) + 0.5f) / JointMasks::kWidth;
                if (sx >= xs[i] && sx < xs[i + 1]) t->SetPixel(x, y, 0xffffffffu);
            }
    }
    t->Apply();
    return t;
}

std::vector<Texture*> Build() {
    std::vector<Texture*> masks;
    Texture* straight = Texture::Create(JointMasks::kWidth, JointMasks::kHeight, "JointStraight");
    straight->Fill(0);
    masks.push_back(straight);
    const char* names[] = {"JointTab1", "JointTab2", "JointTab3", "JointTab4", "JointTab5"};
    for (size_t i = 0; i < kShapes.size(); ++i)
        masks.push_back(Rasterise(Outline(kShapes[i]), names[i]));
    return masks;
}

} // namespace

const std::vector<Texture*>& JointMasks::All() {
    // Never destroyed: the masks outlive every template and clone that refers to them.
    static const std::vector<Texture*>* masks = new std::vector<Texture*>(Build());
    return *masks;
}

} // namespace tess
