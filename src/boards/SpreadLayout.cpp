#include "boards/SpreadLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tess {
namespace {

float Clean(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// One attempt on a table of half width halfW and half height halfH around the place's centre.
// Rows are filled tallest box first: beside the place while they fit in its height, then
// alternately above and below it, so that the table stays balanced about the picture.
bool Pack(const std::vector<Vec2>& sizes, const std::vector<size_t>& order, const Rect& place,
          float halfW, float halfH, float gap, std::vector<Vec2>& out) {
    const float cx = place.x + place.width * 0.5f, cy = place.y + place.height * 0.5f;
    const float left = cx - halfW + gap, right = cx + halfW - gap;
    const float top = cy + halfH - gap, bottom = cy - halfH + gap;
    size_t k = 0; // next box in order

    // Beside the place: rows from its top edge down, each split into a left and a right part.
    const float sideL[2] = {left, place.xMax() + gap};
    const float sideR[2] = {place.xMin() - gap, right};
    float rowTop = place.yMax();
    while (k < order.size()) {
        const float h = sizes[order[k]].y;
        if (rowTop - h < place.yMin()) break;
        size_t placed = 0;
        for (int part = 0; part < 2 && k < order.size(); ++part) {
            float x = sideL[part];
            while (k < order.size()) {
                const Vec2 s = sizes[order[k]];
                if (x + s.x > sideR[part]) break;
                out[order[k]] = Vec2(x + s.x * 0.5f, rowTop - s.y * 0.5f);
                x += s.x + gap;
                ++k;
                ++placed;
            }
        }
        if (placed == 0) break; // too wide for the sides: it goes above or below
        rowTop -= h + gap;
    }

    // Above and below, in full-width rows, taking turns.
    float above = place.yMax() + gap, below = place.yMin() - gap;
    for (bool up = true; k < order.size(); up = !up) {
        const float h = sizes[order[k]].y;
        const bool roomUp = above + h <= top, roomDown = below - h >= bottom;
        if (!roomUp && !roomDown) return false;
        if (up && !roomUp) up = false;
        if (!up && !roomDown) up = true;
        float x = left;
        size_t placed = 0;
        while (k < order.size()) {
            const Vec2 s = sizes[order[k]];
            if (x + s.x > right) break;
            // Shorter boxes sit against the picture's side of the row.
            const float y = up ? above + s.y * 0.5f : below - s.y * 0.5f;
            out[order[k]] = Vec2(x + s.x * 0.5f, y);
            x += s.x + gap;
            ++k;
            ++placed;
        }
        if (placed == 0) return false; // wider than the table
        if (up)
            above += h + gap;
        else
            below -= h + gap;
    }
    return true;
}

} // namespace

SpreadLayout::Result SpreadLayout::Lay(const std::vector<Vec2>& input, const Rect& placeIn,
                                       float aspect, float gap) {
    Result r;
    gap = Clean(gap);
    Rect place = placeIn;
    place.width = Clean(place.width);
    place.height = Clean(place.height);
    if (!std::isfinite(place.x)) place.x = 0;
    if (!std::isfinite(place.y)) place.y = 0;
    if (!(std::isfinite(aspect) && aspect > 0.05f && aspect < 20.0f)) aspect = 16.0f / 9.0f;

    std::vector<Vec2> sizes(input.size());
    double area = double(place.width + 2 * gap) * double(place.height + 2 * gap);
    float widest = 0, tallest = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        sizes[i] = Vec2(Clean(input[i].x), Clean(input[i].y));
        area += double(sizes[i].x + gap) * double(sizes[i].y + gap);
        widest = std::max(widest, sizes[i].x);
        tallest = std::max(tallest, sizes[i].y);
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });

    // The smallest table of the wanted shape that could hold everything, then a little larger
    // each time the rows do not close.
    float halfW = float(std::sqrt(area * double(aspect)) * 0.5);
    halfW = std::max({halfW, place.width * 0.5f + gap, widest * 0.5f + gap});
    r.centres.assign(sizes.size(),
                     Vec2(place.x + place.width * 0.5f, place.y + place.height * 0.5f));
    for (int tries = 0; tries < 400; ++tries, halfW *= 1.04f) {
        const float halfH = std::max(halfW / aspect, place.height * 0.5f + gap + tallest + gap);
        if (Pack(sizes, order, place, halfW, halfH, gap, r.centres)) break;
    }

    // The table is what is covered, with the gap around.
    float x0 = place.xMin(), y0 = place.yMin(), x1 = place.xMax(), y1 = place.yMax();
    for (size_t i = 0; i < sizes.size(); ++i) {
        x0 = std::min(x0, r.centres[i].x - sizes[i].x * 0.5f);
        x1 = std::max(x1, r.centres[i].x + sizes[i].x * 0.5f);
        y0 = std::min(y0, r.centres[i].y - sizes[i].y * 0.5f);
        y1 = std::max(y1, r.centres[i].y + sizes[i].y * 0.5f);
    }
    r.table = Rect{x0 - gap, y0 - gap, x1 - x0 + 2 * gap, y1 - y0 + 2 * gap};
    return r;
}

} // namespace tess
