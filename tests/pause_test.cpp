// The pause window over a board: the menu control, Esc and the back key, what each of its buttons
// leads to, the guard against a second window, and the clock and moves it stops.
#include "boards/Board.h"
#include "flow/PlayStats.h"
#include "flow_fixture.h"
#include "platform/Input.h"
#include "ui/screens/Win_Board.h"
#include "ui/screens/Win_Pause.h"

using namespace tess;
using flowtest::FlowFixture;
using flowtest::RecordingBoard;

namespace {

using Names = std::vector<std::string>;

struct PauseTest : FlowFixture {
    void TearDown() override {
        Input::Reset();
        Board::paused = false;
        FlowFixture::TearDown();
    }
    // A fresh game scene, for the next case of a table.
    void Again() {
        TearDown();
        SetUp();
    }
    // Up to a board of the first kind, its overlay revealed.
    void ToBoard() {
        Start();
        Click("Win_MainMenu", "Btn_Jigsaw");
        Frames(2);
        Click("Win_GameMenu", "Thumb_B");
        Frames(2);
        ASSERT_EQ(Windows(), Names{"Win_Board"});
    }
    // A key goes down, and one frame runs.
    static void Press(Key key) {
        Input::PressKey(key);
        Frames(1);
        Input::EndFrame();
    }
    void ToPause() {
        ToBoard();
        Press(Key::Escape);
        Frames(2);
        ASSERT_EQ(Windows(), (Names{"Win_Board", "Win_Pause"}));
    }
};

TEST_F(PauseTest, EscAndTheBackKeyOpenAndCloseThePauseWindowOnABoard) {
    ToBoard();
    for (Key key : {Key::Escape, Key::Back}) {
        SCOPED_TRACE(key == Key::Escape ? "Escape" : "AC Back");
        EXPECT_FALSE(Board::paused);
        Press(key);
        Frames(2);
        EXPECT_EQ(Windows(), (Names{"Win_Board", "Win_Pause"}));
        EXPECT_TRUE(Board::paused);
        Press(key);
        EXPECT_FALSE(Board::paused) << "play goes on at the press";
        Frames(2);
        EXPECT_EQ(Windows(), Names{"Win_Board"});
    }
    Press(Key::F3);
    Frames(2);
    EXPECT_EQ(Windows(), Names{"Win_Board"}) << "other keys do not pause";
}

TEST_F(PauseTest, TheMenuControlOpensTheSameWindow) {
    ToBoard();
    Click("Win_Board", "Btn_Menu");
    Frames(2);
    EXPECT_EQ(Windows(), (Names{"Win_Board", "Win_Pause"}));
    EXPECT_TRUE(Board::paused);
}

TEST_F(PauseTest, EachButtonOfThePauseWindowLeadsWhereItSays) {
    struct Case {
        const char* button;
        Names windows;
        int builds;
        bool paused;
    } cases[] = {
        {"Btn_Resume", {"Win_Board"}, 1, false},
        {"Btn_Restart", {"Win_Board"}, 2, false},
        // The game menu opens over the paused board, as it opens over a finished one.
        {"Btn_GameMenu", {"Win_Board", "Win_Pause", "Win_GameMenu"}, 1, true},
        {"Btn_MainMenu", {"Win_MainMenu"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (&c != cases) Again();
        ToPause();
        Click("Win_Pause", c.button);
        Frames(2);
        EXPECT_EQ(Windows(), c.windows);
        EXPECT_EQ(RecordingBoard::builds, c.builds);
        EXPECT_EQ(Board::paused, c.paused);
        EXPECT_EQ(Game::image, B);
    }
}

TEST_F(PauseTest, EscActsAsBackInTheGameMenuOnly) {
    Start();
    Press(Key::Escape);
    Frames(2);
    EXPECT_EQ(Windows(), Names{"Win_MainMenu"}) << "nothing to go back to from the main menu";
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    Press(Key::Back);
    Frames(2);
    EXPECT_EQ(Windows(), Names{"Win_MainMenu"});

    // Opened from the pause window, the game menu answers; the board beneath does not.
    Again();
    ToPause();
    Click("Win_Pause", "Btn_GameMenu");
    Frames(2);
    Press(Key::Escape);
    Frames(2);
    EXPECT_EQ(Windows(), (Names{"Win_Board", "Win_Pause", "Win_MainMenu"}));
}

TEST_F(PauseTest, NoSecondPauseWindowWhileOneIsOpenArrivingOrAnotherWindowIsUp) {
    ToBoard();
    // Two presses in the frames while the window arrives, and the control as well.
    Press(Key::Escape);
    Press(Key::Escape);
    Click("Win_Board", "Btn_Menu");
    Frames(2);
    EXPECT_EQ(Windows(), (Names{"Win_Board", "Win_Pause"}));
    Click("Win_Board", "Btn_Menu"); // under the pause window's dim, but a script can reach it
    Frames(2);
    EXPECT_EQ(Windows(), (Names{"Win_Board", "Win_Pause"}));

    // A press in the frame the pause window starts closing does not open it again at once.
    Click("Win_Pause", "Btn_Resume");
    Press(Key::Escape);
    Frames(2);
    EXPECT_EQ(Windows(), Names{"Win_Board"});

    // While a new board's overlay is still arriving.
    Click("Win_Board", "Btn_Menu");
    Frames(2);
    Click("Win_Pause", "Btn_Restart");
    Press(Key::Escape);
    Frames(2);
    EXPECT_EQ(Windows(), Names{"Win_Board"});

    // Over the game-over window.
    EventDispatcher::SendEvent(EventName::GameOver);
    Frames(2);
    Press(Key::Escape);
    Frames(2);
    EXPECT_EQ(Windows(), (Names{"Win_Board", "Win_GameOver"}));
}

TEST_F(PauseTest, TheClockRunsOnlyWhilePlayingAndMovesCountUntilTheNextBoard) {
    ToBoard();
    EXPECT_NEAR(PlayStats::seconds, 2 / 60.0, 1e-6);
    Object* board = Boards().at(0);
    auto* overlay = Window("Win_Board")->GetComponent<Win_Board>();
    EventDispatcher::SendEvent(EventName::BoardMove, Args{board->GetComponent<Board>()});
    EventDispatcher::SendEvent(EventName::BoardMove, Args{board->GetComponent<Board>()});
    Frames(60);
    EXPECT_NEAR(PlayStats::seconds, 62 / 60.0, 1e-4);
    EXPECT_EQ(PlayStats::moves, 2);
    EXPECT_EQ(overlay->labelClock->text, "0:01");
    EXPECT_EQ(overlay->labelMoves->text, "2 moves");

    Press(Key::Escape);
    const double atPause = PlayStats::seconds;
    Frames(120);
    EXPECT_EQ(PlayStats::seconds, atPause);
    Press(Key::Escape);
    Frames(30);
    EXPECT_GT(PlayStats::seconds, atPause);

    Click("Win_Board", "Btn_Menu");
    Frames(2);
    Click("Win_Pause", "Btn_Restart");
    Frames(2);
    EXPECT_EQ(PlayStats::moves, 0);
    EXPECT_LT(PlayStats::seconds, 0.1);
    // Only the overlay of the board in play counts, even while the old one is still closing.
    EventDispatcher::SendEvent(EventName::BoardMove, Args{Boards().at(0)->GetComponent<Board>()});
    EXPECT_EQ(PlayStats::moves, 1);
}

} // namespace
