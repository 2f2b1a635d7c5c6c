#pragma once
#include <cstdint>
#include <optional>

#include "boards/BoardBase.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

// The mosaic board: rectangular tiles stand shuffled in the slots of the picture's grid. A tile
// dropped on another tile swaps places with it; dropped anywhere else it glides back to its slot.
class Board_Mosaic : public ComponentOf<Board_Mosaic, BoardBase> {
  public:
    static constexpr const char* kTypeName = "Board_Mosaic";

    Ref<CellGroup> curGroup2;
    Vec3 targetPos;
    Vec3 targetPos2;
    bool moveMouse = false;
    bool moveFree = false;

    // The slot of column k, row j (row 0 at the bottom) in the space of rootCells, z 0.
    Vec3 SlotPosition(int32_t k, int32_t j) const;

    std::optional<SolveMove> NextSolveMove() override;
    // The tiles standing in their own slots.
    int32_t PiecesPlaced() const override;

  protected:
    int32_t DockDivisor() const override { return 2; }
    bool PictureOnBack() const override { return false; }
    bool WithJoints() const override { return false; }
    void LayOut() override;
    void Play() override;
    bool Holding() const override { return moveMouse && curGroup; }
    bool PickByPixel() const override { return false; } // a tile's own cell takes the press
    Vec2 PlayArea(bool portrait) const override;
    void Restored() override;
    void KindFields(FieldVisitor& v) override;

  private:
    void CheckGameOver();

    bool swapping_ = false; // the glide under way ends a swap
};

} // namespace tess
