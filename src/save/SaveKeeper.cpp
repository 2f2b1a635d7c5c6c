#include "save/SaveKeeper.h"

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
    EventDispatcher::Add(EventName::BoardStartGame, this, [this](const Args&) { BoardStarted(); });
    EventDispatcher::Add(EventName::BoardMove, this, [this](const Args&) { SaveNow(); });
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

void SaveKeeper::BoardStarted() {
    // A new game takes the place of the one kept: until its first move (or the app closing) there
    // is nothing to continue.
    if (!continuing_) SaveFile::Remove();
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
            Log::Write(std::string("Saved game: ") + SaveFile::kName + " does not fit its board (" +
                       why + "); it is set aside and a new game starts");
            if (Storage* storage = Storage::Get())
                if (std::optional<std::string> bytes = storage->Read(SaveFile::kName))
                    storage->SetAside(SaveFile::kName, *bytes);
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
    Settings::Store();
    return SaveFile::Write(s);
}

void SaveKeeper::GameOver() {
    BoardBase* b = board_.Get();
    if (!b || !b->gameover) return;
    outcome_ =
        Settings::Current().Submit(picture_, b->sizeBoardX, PlayStats::seconds, PlayStats::moves);
    Settings::Store();
    SaveFile::Remove();
    board_ = nullptr;
}

std::optional<Settings::Outcome> SaveKeeper::LastOutcome() {
    const SaveKeeper* k = instance_.Get();
    return k ? k->outcome_ : std::nullopt;
}

bool SaveKeeper::CanContinue() {
    const SaveKeeper* k = instance_.Get();
    const Content* catalogue = k ? k->Catalogue() : nullptr;
    return catalogue && SaveFile::Load(*catalogue).has_value();
}

void SaveKeeper::KeepInPlay() {
    if (SaveKeeper* k = instance_.Get()) k->SaveNow();
}

bool SaveKeeper::Continue() {
    SaveKeeper* k = instance_.Get();
    const Content* catalogue = k ? k->Catalogue() : nullptr;
    if (!catalogue) return false;
    std::optional<SaveFile::Loaded> loaded = SaveFile::Load(*catalogue);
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

void SaveKeeper::Fields(FieldVisitor& v) {
    v.Field("board", board_);
    bool pending = pending_.has_value();
    v.Field("pending", pending);
}

} // namespace tess
