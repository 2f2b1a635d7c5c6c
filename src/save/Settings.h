#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tess {

// What the game remembers between runs beside the saved game, in one settings file: the piece
// count last used for each game kind, whether the sound is off, and the records (best time and
// fewest moves) for each picture and piece count.
class Settings {
  public:
    static constexpr const char* kFile = "settings.json";
    static constexpr const char* kMagic = "tessera-settings";
    static constexpr int kVersion = 1;

    struct Record {
        double seconds = 0;
        int32_t moves = 0;
    };
    // A finished game held against the record it had before.
    struct Outcome {
        Record best;          // the record after this game
        bool newTime = false; // this game set the best time
        bool newMoves = false;
    };

    std::map<int32_t, int32_t> pieces; // game kind -> piece count across (and down)
    bool muted = false;
    std::map<std::string, std::map<int32_t, Record>> records; // picture -> piece count -> record
    int32_t dropped = 0;   // damaged entries Parse left out (never written)
    uint64_t revision = 0; // counts the changes to records; they change only through Submit

    // Takes a finished game: each half of the record changes only when this game did better
    // (the first game of a picture and count sets both).
    Outcome Submit(const std::string& picture, int32_t pieceCount, double seconds, int32_t moves);
    std::optional<Record> RecordFor(const std::string& picture, int32_t pieceCount) const;

    std::string ToJson() const;
    // nullopt with the reason when the bytes are not a whole settings file; an entry that is
    // damaged by itself is left out and counted in dropped.
    static std::optional<Settings> Parse(const std::string& bytes, std::string& error);

    // The settings of this run, read once from the storage service. A damaged file gives one log
    // line, is set aside, and the defaults hold.
    static Settings& Current();
    // Writes Current(), with the sound setting as it now is, when it differs from what was last
    // read or written (a game's moves change nothing here, and cost no writing).
    static bool Store();
    // Forgets Current() (tests).
    static void ResetForTests();
};

} // namespace tess
