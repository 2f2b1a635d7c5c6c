#pragma once
#include <optional>
#include <string>
#include <vector>

#include "pieces/DC_CellDraw.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "save/SaveFile.h"
#include "save/Settings.h"

namespace tess {

class BoardBase;
class Game;

// Keeps the game in play between runs, beside the game controller: saves it after every move and
// whenever the front end says the app is closing, losing the focus or going to the background;
// puts a saved game back when the player continues it; at the end of a game updates the records
// and drops the save. It also remembers the piece count used for each kind and the sound setting.
class SaveKeeper : public ComponentOf<SaveKeeper> {
  public:
    static constexpr const char* kTypeName = "SaveKeeper";

    void Awake() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

    // Whether the main menu may offer Continue: a game under way that fits the catalogue is there
    // (a bad one is set aside here, with one log line). It writes no game.
    static bool CanContinue();
    // A game left for a menu without closing it is kept as it stands now (its clock included).
    static void KeepInPlay();
    // Every game under way, the last played first.
    static std::vector<SaveFile::Loaded> Games();
    // The game under way of that kind and picture, when there is one.
    static std::optional<SaveFile::Loaded> GameOf(int32_t kind, const std::string& picture);
    // Starts the saved game's board (the one under that storage name, or the last played) and puts
    // the saved state on it once the board is laid out. false when there is nothing to continue.
    static bool Continue(const std::string& name);
    static bool Continue();
    // Whether the board in play shows that picture (not finished, not left paused beneath the
    // menus).
    static bool InPlay(const std::string& picture);
    // Forgets the game under way of that storage name, also when it is the one left on the board.
    static void Drop(const std::string& name);
    // How the game that just ended stood against its record; nullopt before any. It belongs to
    // this run's keeper, so a new game host starts without one.
    static std::optional<Settings::Outcome> LastOutcome();

    // Writes the game in play now; false when there is none (or it cannot be written).
    bool SaveNow();

  private:
    void BoardStarted(const Args& args);
    void GameOver();
    // At the end of every frame, before anything is drawn: takes or gives the new board's cuts
    // while its drawings exist, and puts the saved state on it once it is laid out.
    void FrameEnd();
    BoardBase* LiveBoard() const;
    const Content* Catalogue() const;

    Ref<BoardBase> board_;             // the board in play
    bool boardStarted_ = false;        // a board was asked for and has not been found yet
    bool continuing_ = false;          // the board being asked for is the saved game's
    std::vector<DC_CellDraw> cuts_;    // of board_, by piece number
    std::optional<SavedGame> pending_; // to put on board_ once it is laid out
    int32_t kind_ = 0;                 // board_'s game kind and picture
    std::string picture_;
    std::string name_;                         // board_'s storage name
    int64_t played_ = 0;                       // board_'s place among the games under way
    std::optional<Settings::Outcome> outcome_; // of the last game that ended

    static inline Ref<SaveKeeper> instance_;
};

} // namespace tess
