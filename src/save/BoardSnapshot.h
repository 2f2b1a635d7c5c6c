#pragma once
#include <string>
#include <vector>

#include "pieces/DC_CellDraw.h"
#include "save/SavedGame.h"

namespace tess {

class BoardBase;

// The live board as a saved game keeps it, and the way back.
class BoardSnapshot {
  public:
    // The cuts of a board just built, while its pieces' drawings still exist (the capture drops
    // them): one per piece by its number, or none when the board cuts no tabs.
    static std::vector<DC_CellDraw> Cuts(const BoardBase& board);
    // Gives the pieces of a board just built the saved cuts, before the capture draws them.
    static void SetCuts(BoardBase& board, const std::vector<DC_CellDraw>& cuts);
    // The groups, their keys and the piece on offer of a board in play, each group where it comes
    // to rest (a mosaic tile in mid-glide, or held, at the slot it is bound for). false when the
    // board is not in play or already finished.
    static bool Take(const BoardBase& board, SavedGame& out);
    // Puts the saved groups, keys and piece on offer back on a board in play, built from the same
    // kind, picture and piece counts. false with the reason, the board left as it was dealt.
    static bool Put(BoardBase& board, const SavedGame& game, std::string& why);
};

} // namespace tess
