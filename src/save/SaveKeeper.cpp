#include "save/SaveKeeper.h"

#include <algorithm>

#include "boards/Board.h"
#include "boards/BoardBase.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/PlayStats.h"
#include "platform/AppNotice.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Sound.h"
#include "platform/Storage.h"
#include "platform/Texture.h"
#include "save/BoardSnapshot.h"

namespace tess {

void SaveKeeper::Awake() {
    instance_ = this;
    // The hook outlives every scene; it reaches whichever keeper is alive.
    static const bool hooked = [] {
        Engine::AddHook(HookPhase::AfterFrame, [] {
            if (SaveKeeper* k = instance_.Get()) k->FrameEnd();
        });
        return true;
    }();
    (void)hooked;
    Sound::SetMuted(Settings::Current().muted);
    EventDispatcher::Add(EventName::BoardStartGame, this,
                         [this](const Args& a) { BoardStarted(a); });
    EventDispatcher::Add(EventName::BoardMove, this, [this](const Args&) { SaveNow(); });
    EventDispatcher::Add(EventName::BoardShifted, this, [this](const Args&) { SaveNow(); });
    EventDispatcher::Add(EventName::GameOver, this, [this] { GameOver(); });
}

void SaveKeeper::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

bool SaveKeeper::OnMessage(std::string_view op, const Args*) {
    if (op != AppNotice::Closing && op != AppNotice::FocusLost && op != AppNotice::Background)
        return false;
    // The picture was finished moments ago and its game-over window is still to come: the app may
    // not live to see it, so the game ends here (its record counts, its save goes).
    if (BoardBase* b = board_.Get(); b && b->gameover)
        GameOver();
    else
        SaveNow();
    Settings::Store();
    return true;
}

const Content* SaveKeeper::Catalogue() const {
    const Game* game = object()->GetComponent<Game>();
    return game ? game->content.Get() : nullptr;
}

BoardBase* SaveKeeper::LiveBoard() const {
    const Game* game = object()->GetComponent<Game>();
    if (!game || !game->rootScene) return nullptr;
    // A board being replaced is switched off at once and goes at the end of the frame.
    for (Object* child : game->rootScene->Children())
        if (child->activeSelf() && !child->IsDestroyPending())
            if (BoardBase* b = child->GetComponent<BoardBase>()) return b;
    return nullptr;
}

void SaveKeeper::BoardStarted(const Args& args) {
    // A new game takes the place of the one kept of its kind and picture (the game menu asked
    // first); the other games under way stay as they are.
    const Texture* picture = args.empty() ? nullptr : ArgAs<Texture*>(args, 0);
    if (!continuing_ && picture) SaveFile::Remove(SaveFile::NameFor(Game::gameID, picture->name));
    played_ = 1;
    if (const Content* catalogue = Catalogue())
        for (const SaveFile::Loaded& g : SaveFile::List(*catalogue))
            played_ = std::max(played_, g.game.played + 1);
    boardStarted_ = true;
    board_ = nullptr;
    outcome_.reset(); // the last game's record line is not this game's
    cuts_.clear();
    pending_.reset();
    if (Game::piecesX >= SavedGame::kMinPieces)
        Settings::Current().pieces[Game::gameID] = Game::piecesX;
    Settings::Store();
}

void SaveKeeper::FrameEnd() {
    if (boardStarted_) {
        if (BoardBase* b = LiveBoard()) {
            boardStarted_ = false;
            board_ = b;
            kind_ = Game::gameID;
            picture_ = Game::image ? Game::image->name : "";
            name_ = SaveFile::NameFor(kind_, picture_);
            // The capture draws the pieces after this frame: the saved cuts go on them now.
            if (pending_ && !pending_->cuts.empty()) BoardSnapshot::SetCuts(*b, pending_->cuts);
            cuts_ = pending_ ? pending_->cuts : BoardSnapshot::Cuts(*b);
        }
    }
    if (pending_ && board_ && board_->Playing()) {
        std::string why;
        if (BoardSnapshot::Put(*board_, *pending_, why)) {
            PlayStats::seconds = pending_->seconds;
            PlayStats::moves = pending_->moves;
        } else {
            Log::Write("Saved game: " + name_ + " does not fit its board (" + why +
                       "); it is set aside and a new game starts");
            if (Storage* storage = Storage::Get())
                if (std::optional<std::string> bytes = storage->Read(name_))
                    storage->SetAside(name_, *bytes);
        }
        pending_.reset();
    }
}

bool SaveKeeper::SaveNow() {
    // Until the saved state is back on the board, the file holds the better copy.
    if (pending_ || !board_) return false;
    SavedGame s;
    if (!BoardSnapshot::Take(*board_, s)) return false;
    s.kind = kind_;
    s.picture = picture_;
    s.cuts = cuts_;
    s.seconds = PlayStats::seconds;
    s.moves = PlayStats::moves;
    s.played = played_;
    Settings::Store();
    return SaveFile::Write(s);
}

void SaveKeeper::GameOver() {
    BoardBase* b = board_.Get();
    if (!b || !b->gameover) return;
    outcome_ =
        Settings::Current().Submit(picture_, b->sizeBoardX, PlayStats::seconds, PlayStats::moves);
    Settings::Store();
    SaveFile::Remove(name_);
    board_ = nullptr;
}

std::optional<Settings::Outcome> SaveKeeper::LastOutcome() {
    const SaveKeeper* k = instance_.Get();
    return k ? k->outcome_ : std::nullopt;
}

void SaveKeeper::KeepInPlay() {
    if (SaveKeeper* k = instance_.Get()) k->SaveNow();
}

// Only looks: a game left on the board was kept as the player left it (KeepInPlay).
std::vector<SaveFile::Loaded> SaveKeeper::Games() {
    const SaveKeeper* k = instance_.Get();
    const Content* catalogue = k ? k->Catalogue() : nullptr;
    return catalogue ? SaveFile::List(*catalogue) : std::vector<SaveFile::Loaded>{};
}

bool SaveKeeper::CanContinue() {
    return !Games().empty();
}

std::optional<SaveFile::Loaded> SaveKeeper::GameOf(int32_t kind, const std::string& picture) {
    SaveKeeper* k = instance_.Get();
    const Content* catalogue = k ? k->Catalogue() : nullptr;
    if (!catalogue) return std::nullopt;
    return SaveFile::Load(*catalogue, SaveFile::NameFor(kind, picture));
}

bool SaveKeeper::Continue() {
    const std::vector<SaveFile::Loaded> games = Games();
    return !games.empty() && Continue(games.front().name);
}

bool SaveKeeper::Continue(const std::string& name) {
    SaveKeeper* k = instance_.Get();
    const Content* catalogue = k ? k->Catalogue() : nullptr;
    if (!catalogue) return false;
    std::optional<SaveFile::Loaded> loaded = SaveFile::Load(*catalogue, name);
    if (!loaded) return false;
    Game::gameID = loaded->game.kind;
    Content::currentGame = loaded->kind;
    Game::piecesX = loaded->game.piecesX;
    Game::piecesY = loaded->game.piecesY;
    k->continuing_ = true;
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{loaded->picture});
    k->continuing_ = false;
    // After the start: starting a board forgets what was pending for the one before.
    k->pending_ = std::move(loaded->game);
    return true;
}

bool SaveKeeper::InPlay(const std::string& picture) {
    const SaveKeeper* k = instance_.Get();
    const BoardBase* b = k ? k->board_.Get() : nullptr;
    // A board left for the menus stays beneath them, paused: that game is left, not in play.
    return b && !b->gameover && !Board::paused && k->picture_ == picture;
}

void SaveKeeper::Drop(const std::string& name) {
    SaveKeeper* k = instance_.Get();
    if (k && k->board_ && k->name_ == name) k->board_ = nullptr;
    SaveFile::Remove(name);
}

void SaveKeeper::Fields(FieldVisitor& v) {
    v.Field("board", board_);
    bool pending = pending_.has_value();
    v.Field("pending", pending);
}

} // namespace tess
