#include "save/SaveFile.h"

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
    if (pieces.size() < 2) return true;
    const std::set<int32_t> in(pieces.begin(), pieces.end());
    std::set<int32_t> reached{pieces.front()};
    std::vector<int32_t> todo{pieces.front()};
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
    if (!prefGroup || !(jigsaw || logic || mosaic)) {
        why = "its game kind has no board to put it on";
        return false;
    }
    if (game.piecesX > kind.maxPieces || game.piecesY > kind.maxPieces) {
        why = "its kind offers at most " + std::to_string(kind.maxPieces) + " pieces across";
        return false;
    }
    if (mosaic != game.cuts.empty()) {
        why = mosaic ? "it cuts tabs into tiles that have none" : "it has no cuts for its pieces";
        return false;
    }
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
    if (logic && game.nextGroup < 0) {
        why = "no piece is on offer";
        return false;
    }
    return true;
}

std::optional<SaveFile::Loaded> SaveFile::Load(const Content& catalogue) {
    Storage* storage = Storage::Get();
    if (!storage) return std::nullopt;
    const std::optional<std::string> bytes = storage->Read(kName);
    if (!bytes) return std::nullopt;

    std::string why;
    std::optional<SavedGame> game = SavedGame::Parse(*bytes, why);
    Loaded loaded;
    if (game) {
        auto kind = catalogue.games.find(game->kind);
        if (kind == catalogue.games.end() || !kind->second)
            why = "there is no game kind " + std::to_string(game->kind);
        else if (FitsBoard(*game, *kind->second, why))
            loaded.kind = kind->second.Get();
    }
    if (!loaded.kind) {
        Log::Write(std::string("Saved game: ") + kName + " is damaged (" + why +
                   "); it is set aside and a new game starts");
        storage->SetAside(kName, *bytes);
        return std::nullopt;
    }
    // The name is only ever looked up among the pictures the catalogue holds.
    for (Texture* picture : loaded.kind->images)
        if (picture && picture->name == game->picture) loaded.picture = picture;
    if (!loaded.picture) {
        Log::Write("Saved game: its picture '" + game->picture +
                   "' is gone; the saved game is dropped");
        storage->Remove(kName);
        return std::nullopt;
    }
    loaded.game = std::move(*game);
    return loaded;
}

bool SaveFile::Write(const SavedGame& game) {
    Storage* storage = Storage::Get();
    return storage && storage->Write(kName, game.ToJson());
}

void SaveFile::Remove() {
    if (Storage* storage = Storage::Get()) storage->Remove(kName);
}

} // namespace tess
