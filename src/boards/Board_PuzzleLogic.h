#pragma once
#include <optional>

#include "boards/BoardBase.h"
#include "pieces/DC_CellDraw.h"
#include "pieces/PieceLook.h"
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
    Vec2 PlayArea(bool portrait) const override;
    void Turned() override { Arrange(); }

  private:
    void CheckGameOver();
    // Places the board and its offer point for the screen's shape: the offer point beside the
    // picture on a landscape screen, below it on a portrait one.
    void Arrange();
    // On a portrait screen: the offer point's height and the table's top and bottom, in the
    // board's own space.
    float OfferY() const;
    float TableTop() const;
    float TableBottom() const;

    Vec3 home_; // where the board stood before it was arranged
    PieceLook::Sheets look_;
};

} // namespace tess
