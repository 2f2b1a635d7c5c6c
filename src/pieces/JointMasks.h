#pragma once
#include <vector>

namespace tess {

class Texture;

// The joint shapes every piece template uses. Each mask covers one side of a piece in a frame of
// its own: x runs along the edge (0 .. 1 over the piece's side), y runs outward from the edge
// (0 .. 1 over the half-piece margin). Entry 0 is the straight edge (an empty mask); the others
// are tabs, built once from Bezier outlines and shared for the life of the process.
class JointMasks {
  public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    static const std::vector<Texture*>& All();
};

} // namespace tess
