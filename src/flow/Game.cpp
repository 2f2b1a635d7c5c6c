/*
 * Leads a game from the main menu to the game-over window, mostly through the events registered in
 * Awake. GameSelect records the kind, BoardStartGame creates that kind's board under rootScene and
 * tells it to build, and GameOver opens the final window after an advert attempt. If the board
 * cannot be built, BoardRefused clears up and sends GameSelect, which makes the catalogue reopen
 * the kind's menu.
 */
#include "flow/Game.h"

#include <stdexcept>

#include "boards/Board.h"
#include "events/EventDispatcher.h"
#include "platform/Statics.h"
#include "platform/Texture.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"
#include "ui/screens/Notice.h"
#include "util/Lib.h"

namespace tess {

void Game::RegisterStatics() {
    Statics::Register("Game", [](FieldVisitor& v) {
        v.Field("gameID", gameID);
        v.Field("image", image);
        v.Field("piecesX", piecesX);
        v.Field("piecesY", piecesY);
        v.Field("AdCounter", AdCounter);
    });
}

void Game::Awake() {
    if (AdCounter == 0) RequestInterstitial();
    piecesX = 2;
    piecesY = 2;
    EventDispatcher::Add(EventName::GameSelect, this, [this](const Args& a) { GameSelect(a); });
    EventDispatcher::Add(EventName::BoardStartGame, this,
                         [this](const Args& a) { BoardStartGame(a); });
    EventDispatcher::Add(EventName::GameOver, this, [this] { GameOver(); });
    EventDispatcher::Add(EventName::BoardRefused, this, [this] { BoardRefused(); });
}

void Game::Start() {
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

void Game::GameSelect(const Args& args) {
    gameID = ArgAs<int32_t>(args, 0);
}

void Game::GameOver() {
    AdCounter++;
    // One interstitial attempt per completed game.
    if (AdCounter == 1) {
        AdCounter = 0;
        ShowInterstitial();
        // Must follow the show: a request replaces the advert handle, so in the other order the
        // advert tested would be one that has only begun to load.
        RequestInterstitial();
    }
    UIRoot::Load(WindowName::Win_GameOver, nullptr);
}

void Game::BoardRefused() {
    // BoardStartGame may still be waiting for its SetData message to return; this flag tells it to
    // stop there.
    refused_ = true;
    Lib::RemoveObjects(rootScene.Get());
    UIRoot::CloseAll();
    Notice::Post("Not enough memory for " + std::to_string(piecesX) + " x " +
                 std::to_string(piecesY) + " pieces: try fewer");
    // Both this class and the catalogue listen: here the same gameID is stored again, there the
    // menu is opened.
    EventDispatcher::SendEvent(EventName::GameSelect, Args{gameID});
}

void Game::BoardStartGame(const Args& args) {
    image = ArgAs<Texture*>(args, 0);
    // Pictures are decoded when first needed; the board's setup and capture read it at once.
    if (image) image->MakeReady();
    Lib::RemoveObjects(rootScene.Get());
    if (!content) throw std::logic_error("Game: no catalogue");
    auto found = content->games.find(gameID);
    if (found == content->games.end() || !found->second)
        throw std::out_of_range("Game: no game kind with ID " + std::to_string(gameID));
    Board* board = Lib::AddObject<Board>(found->second->board.Get(), rootScene.Get());
    // Cleared just before the build, so a refusal from an earlier board does not count against
    // this one.
    refused_ = false;
    // Only the board component builds itself; the marker and anything else pass it by.
    if (board) board->object()->SendMessage("SetData");
    // By now BoardRefused has opened the game menu; going on would close it and show the board
    // window without a board.
    if (refused_) return;
    UIRoot::CloseAll();
    UIRoot::Load(WindowName::Win_Board, nullptr);
}

void Game::RequestInterstitial() {
    // A request still loading is dropped with its handle.
    interstitial = std::make_shared<ads::InterstitialAd>(ADMOB_ANDROID_INTERSTITIAL_ID);
    interstitial->LoadAd(ads::AdRequest{});
}

void Game::ShowInterstitial() {
    // With adverts off, no advert requested or one still loading, nothing is shown and the caller
    // carries on.
    if (showAds && interstitial && interstitial->IsLoaded()) interstitial->Show();
}

// Calls the methods directly, without sending an event: a GameSelect message here only sets gameID
// and opens no menu. The last two operations need arguments and answer false without them.
bool Game::OnMessage(std::string_view op, const Args* args) {
    if (op == "RequestInterstitial") {
        RequestInterstitial();
        return true;
    }
    if (op == "ShowInterstitial") {
        ShowInterstitial();
        return true;
    }
    if (op == "GameOver") {
        GameOver();
        return true;
    }
    if (!args) return false;
    if (op == "GameSelect") {
        GameSelect(*args);
        return true;
    }
    if (op == "BoardStartGame") {
        BoardStartGame(*args);
        return true;
    }
    return false;
}

void Game::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("rootScene", rootScene);
    v.Field("ADMOB_ANDROID_INTERSTITIAL_ID", ADMOB_ANDROID_INTERSTITIAL_ID);
    v.Field("showAds", showAds);
    v.Record("interstitial", interstitial != nullptr, [this](FieldVisitor& f) {
        // A local copy, so a visitor that writes to the field leaves the advert unchanged.
        bool loaded = interstitial->IsLoaded();
        f.Field("loaded", loaded);
    });
}

} // namespace tess
