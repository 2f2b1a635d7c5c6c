/*
 * Keeps one stored file per kind and picture, and hands back only games that pass the catalogue's
 * checks. Bytes read from storage go through Check, which parses them, tests them against the
 * kind's board template and finds the picture; what fails is set aside with a log line. List first
 * moves the old single save to its own name, then loads the files, settles duplicates and orders
 * the rest by last play. The class holds no state of its own: storage is looked up on each call.
 */
#include "save/SaveFile.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "boards/BoardSetup.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "flow/Content.h"
#include "flow/GameType.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Storage.h"
#include "platform/Texture.h"

namespace tess {
namespace {

// Whether the pieces (numbered across, then down) form one patch, each beside another.
bool Connected(const std::vector<int32_t>& pieces, int32_t across) {
    // A group of one piece, or one left empty, has no neighbour to miss and passes.
    if (pieces.size() < 2) return true;
    const std::set<int32_t> in(pieces.begin(), pieces.end());
    std::set<int32_t> reached{pieces.front()};
    std::vector<int32_t> todo{pieces.front()};
    // Flood fill from the first piece; the group is connected when the fill reaches all of its
    // distinct pieces. With 3 across, pieces 2 and 3 differ by one but lie on different rows: 2 is
    // at x = 2, so its right neighbour is skipped and the group is refused. Steps off the top go
    // negative, and steps off the bottom are not in the set.
    while (!todo.empty()) {
        const int32_t p = todo.back();
        todo.pop_back();
        const int32_t x = p % across;
        for (const int32_t q :
             {x > 0 ? p - 1 : -1, x + 1 < across ? p + 1 : -1, p - across, p + across})
            if (q >= 0 && in.count(q) && reached.insert(q).second) todo.push_back(q);
    }
    return reached.size() == in.size();
}

} // namespace

bool SaveFile::FitsBoard(const SavedGame& game, const GameType& kind, std::string& why) {
    const Object* tmpl = kind.board ? kind.board->object() : nullptr;
    const CellGroup* prefGroup = tmpl ? tmpl->GetComponentInChildren<CellGroup>(true) : nullptr;
    const bool jigsaw = tmpl && tmpl->GetComponent<Board_Puzzle>();
    const bool logic = tmpl && tmpl->GetComponent<Board_PuzzleLogic>();
    const bool mosaic = tmpl && tmpl->GetComponent<Board_Mosaic>();
    // A kind without a board also ends here, since prefGroup is then null; the joint count below
    // relies on this.
    if (!prefGroup || !(jigsaw || logic || mosaic)) {
        why = "its game kind has no board to put it on";
        return false;
    }
    if (game.piecesX > kind.maxPieces || game.piecesY > kind.maxPieces) {
        why = "its kind offers at most " + std::to_string(kind.maxPieces) + " pieces across";
        return false;
    }
    // Both sides must agree: a mosaic needs an empty list of cuts, the other boards a filled one.
    if (mosaic != game.cuts.empty()) {
        why = mosaic ? "it cuts tabs into tiles that have none" : "it has no cuts for its pieces";
        return false;
    }
    // The shapes are counted on the template's own group, so no board has to be built. They number
    // from zero: with 5 shapes, 4 passes and 5 is refused.
    const int32_t shapes = BoardSetup::JointCount(*prefGroup);
    for (const DC_CellDraw& cut : game.cuts)
        for (const int32_t j : cut.joints)
            if (j >= shapes) {
                why = "a cut names joint shape " + std::to_string(j) + " of " +
                      std::to_string(shapes);
                return false;
            }
    if (!jigsaw)
        for (const SavedGame::Group& g : game.groups)
            if (g.pieces.size() != 1) {
                why = "a group holds other than one piece on a board where pieces never join";
                return false;
            }
    // Pieces join only beside a neighbour: every group is one connected patch of the grid.
    for (const SavedGame::Group& g : game.groups)
        if (!Connected(g.pieces, game.piecesX)) {
            why = "a group holds pieces that are not neighbours";
            return false;
        }
    // BoardSnapshot::Take writes -1 when no group is on offer.
    if (logic && game.nextGroup < 0) {
        why = "no piece is on offer";
        return false;
    }
    return true;
}

std::string SaveFile::NameFor(int32_t kind, const std::string& picture) {
    // FNV-1a over the picture's bytes: the name stays a plain word, and the file itself says
    // which puzzle it holds, so a clash of two names would only ever set one of them aside.
    uint64_t h = 14695981039346656037ull;
    for (const char c : picture) {
        // The cast keeps bytes above 127 from being sign-extended, which would change the name
        // where char is signed. The multiplication wraps at 64 bits, as the hash intends. Any
        // change here gives existing puzzles other names, and a lookup by kind and picture would
        // miss their files.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(kPrefix) + std::to_string(kind) + "-" + hex + ".json";
}

std::optional<SaveFile::Loaded> SaveFile::Check(const Content& catalogue, const std::string& name,
                                                const std::string& bytes) {
    // Not tested for null here: Load and List both return early when there is no storage.
    Storage* storage = Storage::Get();
    std::string why;
    std::optional<SavedGame> game = SavedGame::Parse(bytes, why);
    Loaded loaded;
    if (game) {
        auto kind = catalogue.games.find(game->kind);
        if (kind == catalogue.games.end() || !kind->second)
            why = "there is no game kind " + std::to_string(game->kind);
        else if (FitsBoard(*game, *kind->second, why))
            loaded.kind = kind->second.Get();
    }
    // A failed parse, an unknown kind and a board that does not fit all leave loaded.kind null, so
    // one branch handles the three, with the reason in why.
    if (!loaded.kind) {
        Log::Write("Saved game: " + name + " is damaged (" + why + "); it is set aside");
        storage->SetAside(name, bytes);
        return std::nullopt;
    }
    // The name is only ever looked up among the pictures the catalogue holds.
    for (Texture* picture : loaded.kind->images)
        if (picture && picture->name == game->picture) loaded.picture = picture;
    if (!loaded.picture) {
        // Set aside, not deleted: a picture that failed to read this time may be back next time.
        Log::Write("Saved game: its picture '" + game->picture + "' is gone; " + name +
                   " is set aside");
        storage->SetAside(name, bytes);
        return std::nullopt;
    }
    // Moved only now, since the lines above still read the picture's name from game.
    loaded.game = std::move(*game);
    loaded.name = name;
    return loaded;
}

std::optional<SaveFile::Loaded> SaveFile::Load(const Content& catalogue, const std::string& name) {
    Storage* storage = Storage::Get();
    if (!storage) return std::nullopt;
    const std::optional<std::string> bytes = storage->Read(name);
    if (!bytes) return std::nullopt;
    return Check(catalogue, name, *bytes);
}

// Must run before List collects names, so that a moved save appears in the same listing; kName
// lacks the prefix and would not be found otherwise.
void SaveFile::Migrate(const Content& catalogue) {
    Storage* storage = Storage::Get();
    const std::optional<std::string> bytes = storage->Read(kName);
    if (!bytes) return;
    std::optional<Loaded> old = Check(catalogue, kName, *bytes);
    if (!old) return; // set aside, with its line
    const std::string name = NameFor(old->game.kind, old->game.picture);
    // A file already under the puzzle's own name wins, whatever its contents; it is checked later,
    // when List loads it.
    if (storage->Read(name)) {
        Log::Write(std::string("Saved game: ") + kName + " holds the same puzzle as " + name +
                   "; it is set aside");
        storage->SetAside(kName, *bytes);
        return;
    }
    // Written first, removed second: if the write fails, the old file stays and the next List
    // tries again.
    if (storage->Write(name, *bytes)) {
        storage->Remove(kName);
        Log::Write(std::string("Saved game: ") + kName + " is kept as " + name);
    }
}

std::vector<SaveFile::Loaded> SaveFile::List(const Content& catalogue) {
    Storage* storage = Storage::Get();
    if (!storage) return {};
    Migrate(catalogue);
    std::vector<std::string> names;
    for (const std::string& name : storage->List(kPrefix))
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            names.push_back(name);
    std::sort(names.begin(), names.end()); // the same order whatever the folder's
    std::vector<Loaded> games;
    for (const std::string& name : names)
        if (std::optional<Loaded> game = Load(catalogue, name)) games.push_back(std::move(*game));
    // Two files that hold the same puzzle (one copied over by hand, say): the one under the
    // puzzle's own name stays, else the last played.
    auto own = [](const Loaded& g) { return g.name == NameFor(g.game.kind, g.game.picture); };
    // Brings files of the same puzzle next to each other with the one to keep in front, so the
    // loop below need only compare with the last one kept. A file under its own name with played 4
    // comes before a copy with played 9.
    std::stable_sort(games.begin(), games.end(), [&](const Loaded& a, const Loaded& b) {
        if (a.game.kind != b.game.kind) return a.game.kind < b.game.kind;
        if (a.game.picture != b.game.picture) return a.game.picture < b.game.picture;
        if (own(a) != own(b)) return own(a);
        return a.game.played > b.game.played;
    });
    std::vector<Loaded> kept;
    for (Loaded& g : games) {
        if (!kept.empty() && kept.back().game.kind == g.game.kind &&
            kept.back().game.picture == g.game.picture) {
            Log::Write("Saved game: " + g.name + " holds the same puzzle as " + kept.back().name +
                       "; it is set aside");
            // Loaded does not carry the raw bytes, so they are read again to be set aside
            // unchanged.
            if (const std::optional<std::string> bytes = storage->Read(g.name))
                storage->SetAside(g.name, *bytes);
            continue;
        }
        kept.push_back(std::move(g));
    }
    // The front entry is the one SaveKeeper::Continue resumes. The played value is a running
    // number, not a time: a new start gets one more than the highest listed, so games at 3, 7 and
    // 5 come out as 7, 5, 3 and the next gets 8. Equal numbers fall back to the name, which keeps
    // the order fixed.
    std::stable_sort(kept.begin(), kept.end(), [](const Loaded& a, const Loaded& b) {
        if (a.game.played != b.game.played) return a.game.played > b.game.played;
        return a.name < b.name;
    });
    return kept;
}

bool SaveFile::Write(const SavedGame& game) {
    Storage* storage = Storage::Get();
    // The name follows from kind and picture alone, so saving again replaces the same file.
    // Without storage the result is false.
    return storage && storage->Write(NameFor(game.kind, game.picture), game.ToJson());
}

void SaveFile::Remove(const std::string& name) {
    if (Storage* storage = Storage::Get()) storage->Remove(name);
}

} // namespace tess
