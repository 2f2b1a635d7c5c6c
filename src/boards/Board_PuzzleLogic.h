#pragma once
#include <optional>

#include "boards/BoardBase.h"
#include "pieces/DC_CellDraw.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

// The logic board: the picture lies dimmed on the board and its pieces, shaped as on the jigsaw
// board, are offered one at a time beside it. The piece on offer locks when it is dropped near its
// own place and otherwise glides back to the offer point.
class Board_PuzzleLogic : public ComponentOf<Board_PuzzleLogic, BoardBase> {
  public:
    static constexpr const char* kTypeName = "Board_PuzzleLogic";

    // The pieces not yet offered wait at x 0, this low or lower (out of sight).
    static constexpr float kWaitingY = -800;

    Vec3 startPos;
    Ref<CellGroup> nextGroup;

    DC_CellDraw SetJoints(int posX, int posY);

    std::optional<SolveMove> NextSolveMove() override;

  protected:
    int32_t DockDivisor() const override { return 4; }
    bool PictureOnBack() const override { return true; }
    bool WithJoints() const override { return true; }
    void BeforeBuild() override;
    void Sized() override;
    void LayOut() override;
    void Play() override;
    void ViewChanged(const Rect& visible) override;
    void Restored() override;
    void KindFields(FieldVisitor& v) override;

  private:
    void CheckGameOver();
};

} // namespace tess
