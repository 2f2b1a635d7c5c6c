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
