/*
 * Leaves a board either for another one, through the BoardStartGame event, or for a menu, after a
 * call to SaveKeeper::KeepInPlay. Game::image, Game::gameID and Content::currentGame tell what is
 * being played. StartNew is the one route that may stop to ask, when SaveKeeper has a game of the
 * picture.
 */
#include "ui/screens/LeaveGame.h"

#include <stdexcept>

#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Texture.h"
#include "save/SaveKeeper.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/Win_Confirm.h"

namespace tess {

void LeaveGame::Replay(Object* window) {
    UIRoot::Close(window, 0, {});
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{Game::image});
}

void LeaveGame::NextPic(Object* window) {
    if (!Content::currentGame) throw std::logic_error("no game kind chosen");
    // Game::image must still be the picture just played, as the next one is found from it.
    StartNew(Content::currentGame->GetNextPic(Game::image), window);
}

void LeaveGame::StartNew(Texture* picture, Object* window) {
    // The player may answer long after this call returns, so start holds a Ref and looks again
    // whether the window is still there.
    Ref<Object> closing(window);
    auto start = [closing, picture] {
        if (Object* w = closing.Get()) UIRoot::Close(w, 0, {});
        // Set before the event, so that a handler reading Game::image finds the new picture.
        Game::image = picture;
        EventDispatcher::SendEvent(EventName::BoardStartGame, Args{picture});
    };
    // A null picture has no name to look up, so it goes straight to start.
    const std::optional<SaveFile::Loaded> kept =
        picture ? SaveKeeper::GameOf(Game::gameID, picture->name) : std::nullopt;
    if (!kept) {
        start();
        return;
    }
    const SavedGame& g = kept->game;
    const std::string standing = std::to_string(g.PlacedCount()) + " / " +
                                 std::to_string(g.PieceCount()) + " placed, " +
                                 PlayText::Clock(g.seconds) + " played";
    // The continue action captures the save's name, since kept is a local that is gone once this
    // method returns.
    Win_Confirm::Ask(
        "This puzzle is under way (" + std::to_string(g.piecesX) + " \xC3\x97 " +
            std::to_string(g.piecesY) + ", " + standing + "). Start it again from the beginning?",
        "Start again", "Continue it", start, [name = kept->name] { SaveKeeper::Continue(name); });
}

void LeaveGame::BackGameMenu() {
    SaveKeeper::KeepInPlay();
    EventDispatcher::SendEvent(EventName::GameSelect, Args{Game::gameID});
}

void LeaveGame::BackMainMenu() {
    SaveKeeper::KeepInPlay();
    UIRoot::CloseAll();
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

} // namespace tess
