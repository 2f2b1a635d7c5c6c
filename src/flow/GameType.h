#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "boards/Board.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tess {

class Texture;

// One game kind of the catalogue: the main-menu buttons send its ID, the game menu shows its title
// and pictures, and a game of this kind clones its board.
class GameType : public ComponentOf<GameType> {
  public:
    static constexpr const char* kTypeName = "GameType";

    int32_t ID = 0;
    std::string title;
    Ref<Board> board;
    std::vector<Texture*> images; // not owned: the catalogue keeps its pictures for the whole run
    // The largest count across (and down) the game menu offers for this kind.
    int32_t maxPieces = kPlainMaxPieces;

    // The game menu's counts: 3 to 18 one by one, then 20 to 50 in steps of five, as far as the
    // kind's maxPieces. A board of thousands of pieces is only worth offering where pieces join.
    static constexpr int32_t kMinPieces = 3, kPlainMaxPieces = 18, kStep = 5, kLargestPieces = 50;
    // The count after (before) count, never past the kind's range; a count between two steps
    // goes to the nearer one in the step's direction.
    static int32_t NextCount(int32_t count, int32_t maxPieces);
    static int32_t PrevCount(int32_t count, int32_t maxPieces);
    // The pixels across and down that the picture's file has (the catalogue installs it): a
    // picture makes at most one piece per pixel each way, however it was fitted.
    using SourceSize = bool (*)(const Texture& picture, int& width, int& height);
    static inline SourceSize sourceSize = nullptr;
    // Whether the picture can be cut into count x count pieces; else the largest count it can.
    static bool PictureMakes(const Texture& picture, int32_t count, int32_t& largest);
    // count brought into the range 3..maxPieces.
    static int32_t ClampCount(int32_t count, int32_t maxPieces);

    // The player's own pictures follow the built-in ones; their names start with this and never
    // name a folder ("my_" and the file's cleaned name).
    static constexpr const char* kOwnPrefix = "my_";
    static bool IsOwnPicture(const Texture* picture);

    // The picture after curImage in list order, wrapping to the first; a picture that is not
    // listed leads to the first. The first occurrence of a picture listed twice decides.
    Texture* GetNextPic(Texture* curImage) const;

    void Fields(FieldVisitor& v) override;
};

} // namespace tess
