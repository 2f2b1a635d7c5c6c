/*
 * Sorts a frame's items into batches by going through them once in list order. Each item's
 * bounding box is turned into grid cells, and each cell holds the highest batch index drawn there,
 * which tells whether an item may still join its texture's latest batch. Boxes and cells are
 * coarser than the quads, so a near miss may cost an extra batch but never changes the order of
 * items that overlap.
 */
#include "platform/backend/DrawBatches.h"

#include <algorithm>
#include <cmath>

namespace tess {

// Edges at 10.2 and 10.4 both round to 10 and match; 10.6 rounds to 11 and does not.
bool DrawBatches::SameClip(const DrawItem& a, const DrawItem& b) {
    if (a.clip != b.clip) return false;
    if (!a.clip) return true;
    // As the drawer sets it: whole pixels.
    return std::lround(a.clipRect.xMin()) == std::lround(b.clipRect.xMin()) &&
           std::lround(a.clipRect.yMin()) == std::lround(b.clipRect.yMin()) &&
           std::lround(a.clipRect.xMax()) == std::lround(b.clipRect.xMax()) &&
           std::lround(a.clipRect.yMax()) == std::lround(b.clipRect.yMax());
}

void DrawBatches::Plan(const DrawList& list, const std::vector<size_t>& items,
                       const std::vector<const void*>& textures, int width, int height) {
    const int gw = std::max(1, (width + kCell - 1) / kCell);
    const int gh = std::max(1, (height + kCell - 1) / kCell);
    grid_.assign(size_t(gw) * size_t(gh), -1);
    latest_.clear();
    used_ = 0;
    // Only the item lists are emptied, which keeps their capacity; texture and clipOf are
    // overwritten when a slot is taken again.
    for (Batch& b : batches_)
        b.items.clear();
    for (size_t k = 0; k < items.size(); ++k) {
        const DrawItem& item = list[items[k]];
        const void* texture = textures[k];
        float x0 = item.pos[0].x, x1 = x0, y0 = item.pos[0].y, y1 = y0;
        for (const Vec2& p : item.pos) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // The cells it touches on the screen (none when it lies wholly off it).
        const int cx0 = std::max(0, int(std::floor(x0 / kCell)));
        const int cy0 = std::max(0, int(std::floor(y0 / kCell)));
        // floor matters left of the screen: an x1 of -3 gives cell -1, below cx0, so the loops run
        // empty; truncation would give cell 0.
        const int cx1 = std::min(gw - 1, int(std::floor(x1 / kCell)));
        const int cy1 = std::min(gh - 1, int(std::floor(y1 / kCell)));
        auto cells = [&](auto&& visit) {
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx)
                    if (!visit(grid_[size_t(cy) * size_t(gw) + size_t(cx)])) return false;
            return true;
        };
        int32_t b = -1;
        auto latest = std::find_if(latest_.begin(), latest_.end(),
                                   [&](const auto& e) { return e.first == texture; });
        // With texture A in batch 0 and B in batch 1, another A item joins batch 0 unless one of
        // its cells holds 1. An item off the screen has no cells and passes this test.
        if (latest != latest_.end() &&
            SameClip(list[batches_[size_t(latest->second)].clipOf], item) &&
            cells([&](int32_t drawn) { return drawn <= latest->second; }))
            b = latest->second;
        const int32_t last = int32_t(used_) - 1;
        if (b < 0 && last >= 0 && batches_[size_t(last)].texture == texture &&
            SameClip(list[batches_[size_t(last)].clipOf], item))
            b = last;
        if (b < 0) {
            if (used_ == batches_.size()) batches_.emplace_back();
            b = int32_t(used_++);
            batches_[size_t(b)].texture = texture;
            // The first item stands for the clip of the whole batch, since later ones join only if
            // theirs matches.
            batches_[size_t(b)].clipOf = items[k];
            if (latest != latest_.end())
                latest->second = b;
            else
                latest_.emplace_back(texture, b);
        }
        batches_[size_t(b)].items.push_back(items[k]);
        // Joined or new, b is at least what these cells held, so their values never fall during a
        // Plan.
        cells([&](int32_t& drawn) {
            drawn = std::max(drawn, b);
            return true;
        });
    }
}

} // namespace tess
