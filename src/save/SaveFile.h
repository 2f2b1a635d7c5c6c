#pragma once
#include <optional>

#include "save/SavedGame.h"

namespace tess {

class Content;
class GameType;
class Texture;

// The saved game in the storage service, checked against the catalogue before anything of the live
// game is touched.
class SaveFile {
  public:
    static constexpr const char* kName = "save.json";

    struct Loaded {
        SavedGame game;
        GameType* kind = nullptr;
        Texture* picture = nullptr;
    };
    // The saved game, when there is one that can be continued. A damaged one (not JSON, a wrong
    // type, a count out of range, groups that do not hold every piece once, cuts or groups that do
    // not fit its board, an unknown kind or version) is set aside; one whose picture is no longer
    // in the catalogue is dropped. Each gives one log line.
    static std::optional<Loaded> Load(const Content& catalogue);
    // Replaces the saved game; false (with the storage's log line) when it cannot.
    static bool Write(const SavedGame& game);
    static void Remove();

  private:
    // Whether the game fits the board its kind plays on: cuts for every piece when the board cuts
    // tabs, within its joint shapes; single pieces where groups never join; a piece on offer.
    static bool FitsBoard(const SavedGame& game, const GameType& kind, std::string& why);
};

} // namespace tess
