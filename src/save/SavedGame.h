#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pieces/DC_CellDraw.h"
#include "platform/Math.h"

namespace tess {

// A game in play, as it is kept between runs: what the game is (kind, picture by name, piece
// counts, the cuts) and where it stands (every group's pieces, position, key and placed flag, the
// piece on offer, the clock and the moves). Pieces are numbered posX + posY * piecesX; groups are
// listed in key order, so a group's place in the list is its key.
struct SavedGame {
    static constexpr const char* kMagic = "tessera-save";
    static constexpr int kVersion = 1;
    static constexpr int32_t kMinPieces = 2;
    static constexpr int32_t kMaxPieces = 50; // the jigsaw's largest; each kind holds its own

    struct Group {
        bool setted = false;
        Vec3 position;               // in the space of the board's rootCells
        std::vector<int32_t> pieces; // in the group's own order: the first one leads the snap test
    };

    int32_t kind = 0;
    std::string picture;
    int32_t piecesX = 0;
    int32_t piecesY = 0;
    std::vector<DC_CellDraw> cuts; // one per piece, or none on a board without joints
    std::vector<Group> groups;
    int32_t nextGroup = -1; // the key of the piece on offer, -1 for none
    double seconds = 0;
    int32_t moves = 0;
    // When it was last played, as a count that grows with every game started or continued: the
    // list of games under way shows the newest first. Saves written before it existed read 0.
    int64_t played = 0;
    // The view over the table: how close it is zoomed (1: the whole table) and its centre in
    // world units. Kept as saved here; the live game puts it within its own limits. A file
    // without it shows the whole table.
    float zoom = 1;
    Vec2 centre;

    int32_t PieceCount() const { return piecesX * piecesY; }
    // The pieces in groups that lie in their place.
    int32_t PlacedCount() const;

    std::string ToJson() const;
    // Reads and checks a saved game: the magic word and version, every field's type and range,
    // a group list that holds every piece exactly once. Nothing outside the result is touched; on a
    // fault, nullopt with the reason in error.
    static std::optional<SavedGame> Parse(const std::string& bytes, std::string& error);

    // A picture name that can only name a picture: not empty, no folders, no "..", no control
    // characters.
    static bool IsPictureName(const std::string& name);
};

} // namespace tess
