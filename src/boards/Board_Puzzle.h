#pragma once
#include <optional>

#include "boards/BoardBase.h"
#include "pieces/DC_CellDraw.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

// The jigsaw board: pieces with tabs and blanks lie scattered beside the picture's place; a group
// dropped near its right position snaps there, one dropped next to a true neighbour joins it.
class Board_Puzzle : public ComponentOf<Board_Puzzle, BoardBase> {
  public:
    static constexpr const char* kTypeName = "Board_Puzzle";

    Rect rectScreen;

    DC_CellDraw SetJoints(int posX, int posY);

    void Awake() override;
    std::optional<SolveMove> NextSolveMove() override;
    // The join test of a release: the first loose group with a piece that is a true grid
    // neighbour of one of dropped's pieces and lies within dockValue of where that neighbour calls
    // for it; the move that brings the pair together in link.
    CellGroup* FindJoin(const CellGroup& dropped, Vec3& link) const;

  protected:
    int32_t DockDivisor() const override { return 4; }
    bool PictureOnBack() const override { return false; }
    bool WithJoints() const override { return true; }
    void LayOut() override;
    void Play() override;
    void ViewChanged(const Rect& visible) override;
    void KindFields(FieldVisitor& v) override;

  private:
    // Moves the group so that its pieces lie inside rectScreen.
    void KeepInView(CellGroup& g) const;
    void Drop(CellGroup& dropped);
    void CheckGameOver();

    Vec3 pressedAt_; // where the group in hand lay when it was taken
};

} // namespace tess
