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

    // Whether the main menu may offer Continue: a saved game that fits the catalogue is there (a
    // bad one is set aside or dropped here, with one log line).
    // Only looks: it writes nothing.
    static bool CanContinue();
    // A game left for a menu without closing it is kept as it stands now (its clock included).
    static void KeepInPlay();
    // Starts the saved game's board and puts the saved state on it once the board is laid out.
    // false when there is nothing to continue.
    static bool Continue();
    // How the game that just ended stood against its record; nullopt before any. It belongs to
    // this run's keeper, so a new game host starts without one.
    static std::optional<Settings::Outcome> LastOutcome();

    // Writes the game in play now; false when there is none (or it cannot be written).
    bool SaveNow();

  private:
    void BoardStarted();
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
    std::optional<Settings::Outcome> outcome_; // of the last game that ended

    static inline Ref<SaveKeeper> instance_;
};

} // namespace tess
