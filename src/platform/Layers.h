#pragma once

namespace tess {

// Layer numbers; a camera's layer mask has bit (1 << layer) set for each layer it draws.
namespace Layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2; // rays pass through objects on this layer
constexpr int UI = 5;
constexpr int PieceDrawing = 8; // the capture camera's layer
constexpr unsigned Mask(int layer) {
    return 1u << layer;
}
constexpr unsigned Everything = 0xffffffffu;
} // namespace Layers

} // namespace tess
