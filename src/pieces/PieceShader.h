#pragma once
#include "platform/Material.h"
#include "platform/Math.h"

namespace tess {

// The shader of a piece's drawing quads. The quad is a square twice the piece's size with the
// piece's cell as its central half; "_Side1".."_Side4" (top, right, bottom, left) are joint masks
// and "_Invert1".."_Invert4" turn a side's tab (0) into a blank (1). It draws "_MainTex" (slot
// scale and offset, wrapped) tinted by the material colour where the piece is, transparent
// elsewhere.
const Shader* PieceShader();

// Whether the piece covers the quad point uv. Every edge test is made on coordinates rounded to a
// fixed grid of the edge frame, so the tab of one piece and the blank of its neighbour decide the
// points they share from the same mask texel: they fit without gap or overlap.
bool PieceCovers(const Material& m, Vec2 uv);

} // namespace tess
