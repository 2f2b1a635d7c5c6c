#pragma once
#include <cstdint>
#include <vector>

#include "platform/Renderer.h"

namespace tess {

// A frame's draw items in as few batches of one texture and clip as the picture allows. An item
// joins the last batch of its texture when nothing drawn after that batch overlaps it, so every
// pair of items that overlap keeps its order and the pixels stay what the list's order gives.
// A jigsaw's pieces alternate between two textures (the look behind each piece, the face over it)
// and mostly lie apart: a GPU then draws a whole board in a few calls instead of two a piece.
class DrawBatches {
  public:
    // Overlaps are found on a grid of cells of kCell screen pixels (a touch of a cell counts).
    static constexpr int kCell = 8;

    struct Batch {
        const void* texture = nullptr;
        size_t clipOf = 0;         // the item whose clip the batch has
        std::vector<size_t> items; // indices into the list, in the order they are drawn
    };

    // items: the indices of the list's items to draw, in the list's order; textures: the key of
    // each item's texture (parallel to items; null for a plain colour).
    void Plan(const DrawList& list, const std::vector<size_t>& items,
              const std::vector<const void*>& textures, int width, int height);
    // This frame's batches are the first count() (the others keep their storage for later).
    size_t count() const { return used_; }
    const Batch& operator[](size_t i) const { return batches_[i]; }
    static bool SameClip(const DrawItem& a, const DrawItem& b);

  private:
    std::vector<Batch> batches_;
    size_t used_ = 0;           // batches_ in use this frame (the rest keep their storage)
    std::vector<int32_t> grid_; // the last batch that drew in each cell, -1 for none
    std::vector<std::pair<const void*, int32_t>> latest_; // each texture's latest batch
};

} // namespace tess
