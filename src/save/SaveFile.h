#pragma once
#include <optional>
#include <string>
#include <vector>

#include "save/SavedGame.h"

namespace tess {

class Content;
class GameType;
class Texture;

// The saved games in the storage service, one per kind and picture, each checked against the
// catalogue before anything of the live game is touched.
class SaveFile {
  public:
    // The one saved game of earlier versions; met at start, it becomes a game under way like the
    // others.
    static constexpr const char* kName = "save.json";
    static constexpr const char* kPrefix = "game-";

    struct Loaded {
        SavedGame game;
        GameType* kind = nullptr;
        Texture* picture = nullptr;
        std::string name; // in the storage
    };
    // The storage name of the game of that kind and picture: "game-KIND-HASH.json", a plain word
    // whatever bytes the picture's name holds.
    static std::string NameFor(int32_t kind, const std::string& picture);

    // Every game under way that can be continued, the last played first. A damaged one (not JSON, a
    // wrong type, a count out of range, groups that do not hold every piece once, cuts or groups
    // that do not fit its board, an unknown kind or version), one whose picture is no longer in
    // the catalogue and the older of two that name the same puzzle are set aside, each with one
    // log line. An old single save is moved to its own name first.
    static std::vector<Loaded> List(const Content& catalogue);
    // The game under that name, checked as List checks it.
    static std::optional<Loaded> Load(const Content& catalogue, const std::string& name);
    // Replaces the saved game of its kind and picture; false (with the storage's log line) when it
    // cannot.
    static bool Write(const SavedGame& game);
    static void Remove(const std::string& name);

  private:
    static std::optional<Loaded> Check(const Content& catalogue, const std::string& name,
                                       const std::string& bytes);
    static void Migrate(const Content& catalogue);
    // Whether the game fits the board its kind plays on: cuts for every piece when the board cuts
    // tabs, within its joint shapes; single pieces where groups never join; a piece on offer.
    static bool FitsBoard(const SavedGame& game, const GameType& kind, std::string& why);
};

} // namespace tess
