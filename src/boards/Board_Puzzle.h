#pragma once
#include <optional>

#include "boards/BoardBase.h"
#include "pieces/DC_CellDraw.h"
#include "pieces/PieceLook.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

// The jigsaw board: pieces with tabs and blanks lie scattered beside the picture's place; a group
// dropped near its right position snaps there, one dropped next to a true neighbour joins it.
class Board_Puzzle : public ComponentOf<Board_Puzzle, BoardBase> {
  public:
    static constexpr const char* kTypeName = "Board_Puzzle";

    Rect rectScreen;
    // Only the loose pieces with a straight side (and the groups holding one) can be taken; the
    // others show faded.
    bool edgesOnly = false;
    // Half the table that the last spread needed (zero: none yet).
    Vec2 spreadHalf;

    DC_CellDraw SetJoints(int posX, int posY);

    void Awake() override;
    std::optional<SolveMove> NextSolveMove() override;
    // The join test of a release: the first loose group with a piece that is a true grid
    // neighbour of one of dropped's pieces and lies within dockValue of where that neighbour calls
    // for it; the move that brings the pair together in link.
    CellGroup* FindJoin(const CellGroup& dropped, Vec3& link) const;

    // Lays every loose group out around the picture's place, none overlapping another; the
    // table grows to hold them. A player's tool: no move.
    void Spread();
    // Edges only, or every piece again. Without a loose edge piece it stays off.
    void ToggleEdges();
    // Whether one of the group's pieces has a straight side.
    bool HasEdge(const CellGroup& g) const;
    // The group's loose pieces' drawn extent in the space of rootCells.
    Rect Bounds(const CellGroup& g) const;

  protected:
    int32_t DockDivisor() const override { return 4; }
    bool PictureOnBack() const override { return false; }
    bool WithJoints() const override { return true; }
    bool PagedCapture() const override { return true; }
    void LayOut() override;
    void Play() override;
    void ViewChanged(const Rect& visible) override;
    void KindFields(FieldVisitor& v) override;
    Vec2 TableHalf() const override;
    void Turned() override;
    bool Takeable(const CellGroup& g) const override;
    void Restored() override;

  private:
    // Where loose pieces start, as a band on each side of the picture's place: the side is
    // left and right on a landscape screen, above and below on a portrait one. depth runs away
    // from the picture, along beside it; both are ranges of the piece's centre.
    struct Band {
        float depthMin, depthMax, along;
    };
    Band ScatterBand(bool portrait, Vec2 tableHalf) const;
    // Each loose group moves from the bands of one screen shape to the same spot in the other's.
    void MoveBetweenBands(bool toPortrait);
    // The faded look and the outlines follow edgesOnly and which groups are placed.
    void ShowPieces();
    // After a drop: Edges ends once no edge piece is loose.
    void Dropped();
    // Moves the group so that its pieces lie inside rectScreen.
    void KeepInView(CellGroup& g) const;
    void Drop(CellGroup& dropped);
    void CheckGameOver();

    // Past the counts the scatter bands can hold, the start spreads the pieces side by side on a
    // table around the picture's place instead.
    bool Spreads() const;
    // Spread's layout, whether or not play has begun.
    void LaySpread();

    Vec3 pressedAt_; // where the group in hand lay when it was taken
    PieceLook::Sheets look_;
    Ref<CellGroup> lifted_; // the group showing the lifted shadow
};

} // namespace tess
