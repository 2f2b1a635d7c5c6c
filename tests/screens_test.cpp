/*
 * Plays the game's flow through button clicks and events, then checks which windows are open, what
 * the shared Game fields hold and which boards were built. A test usually starts the game, opens
 * the game menu from the main menu and picks a picture, running a few frames after a click so that
 * windows can open and close before they are looked up. The last test needs none of this flow: it
 * builds a small canvas by hand and checks how a body is scaled to its room.
 */
#include "flow_fixture.h"
#include "ui/screens/FitInParent.h"
#include "ui/screens/Win_GameMenu.h"
#include "ui/screens/Win_GameOver.h"

using namespace tess;
using flowtest::FlowFixture;
using flowtest::RecordingBoard;

namespace {

struct ScreensTest : FlowFixture {
    // Plays up to the game-over window of the first kind with the given picture.
    void ToGameOver(const std::string& thumb) {
        Start();
        Click("Win_MainMenu", "Btn_Jigsaw");
        Frames(2);
        Click("Win_GameMenu", thumb);
        Frames(2);
        // Sending the event by hand ends the game without a puzzle having to be solved.
        EventDispatcher::SendEvent(EventName::GameOver);
        Frames(2);
        ASSERT_EQ(Windows(), (std::vector<std::string>{"Win_Board", "Win_GameOver"}));
    }
};

TEST_F(ScreensTest, PieceCountButtonsKeepBothCountsEqualBetweenThreeAndEighteen) {
    Start();
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    auto* menu = Window("Win_GameMenu")->GetComponent<Win_GameMenu>();
    struct Case {
        int before;
        bool next;
        int after;
    } cases[] = {{2, false, 3},  {2, true, 3},   {3, false, 3}, {10, false, 9},
                 {10, true, 11}, {17, true, 18}, {18, true, 18}};
    for (const Case& c : cases) {
        // Setting the fields directly shows that a click steps from Game and not from the label:
        // the fourth row leaves the label at 9, yet the fifth must give 11. A count of 2, below
        // the range, becomes 3 with either button.
        Game::piecesX = Game::piecesY = c.before;
        Click("Win_GameMenu", c.next ? "Btn_Plus" : "Btn_Minus");
        EXPECT_EQ(Game::piecesX, c.after) << c.before << (c.next ? " +" : " -");
        EXPECT_EQ(Game::piecesY, c.after) << c.before << (c.next ? " +" : " -");
        EXPECT_EQ(menu->labelSizeX->text, std::to_string(c.after));
    }
}

TEST_F(ScreensTest, AKindOfLargeBoardsGoesOnPastEighteenInStepsOfFiveAndBack) {
    Start();
    auto* jigsaw = uiRoot->scene()->FindPath("Content/Jigsaw")->GetComponent<GameType>();
    // Raised before the menu opens, and for this kind alone; the Logic kind used at the end keeps
    // its own limit.
    jigsaw->maxPieces = 50;
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    auto* menu = Window("Win_GameMenu")->GetComponent<Win_GameMenu>();
    // The counts offered are 3 to 18 in ones, then 20, 25 and so on to 50. A click goes to the
    // nearest offered count in its direction, so 18 goes up to 20, 20 goes down to 18, and 60
    // comes down to 50.
    struct Case {
        int before;
        bool next;
        int after;
    } cases[] = {{17, true, 18},
                 {18, true, 20},
                 {20, true, 25},
                 {45, true, 50},
                 {50, true, 50},
                 {50, false, 45},
                 {25, false, 20},
                 {20, false, 18},
                 {18, false, 17},
                 {3, false, 3},
                 // a count between the steps (an older game's) goes to the next step either way
                 {19, true, 20},
                 {19, false, 18},
                 {22, true, 25},
                 {22, false, 20},
                 {60, false, 50}};
    for (const Case& c : cases) {
        Game::piecesX = Game::piecesY = c.before;
        Click("Win_GameMenu", c.next ? "Btn_Plus" : "Btn_Minus");
        EXPECT_EQ(Game::piecesX, c.after) << c.before << (c.next ? " +" : " -");
        EXPECT_EQ(Game::piecesY, c.after) << c.before << (c.next ? " +" : " -");
        EXPECT_EQ(menu->labelSizeX->text, std::to_string(c.after));
    }

    // A kind of plain counts opened with a count it does not offer starts at its largest.
    Game::piecesX = Game::piecesY = 35;
    Click("Win_GameMenu", "Btn_Back");
    Frames(2);
    Click("Win_MainMenu", "Btn_Logic");
    Frames(2);
    // 35 would be a valid step for the jigsaw kind with its limit of 50, but here it falls back to
    // 18.
    EXPECT_EQ(Game::piecesX, 18);
    EXPECT_EQ(Game::piecesY, 18);
}

TEST_F(ScreensTest, ReplayRebuildsTheSamePictureWithTheCurrentCounts) {
    ToGameOver("Thumb_B");
    // Changed after the first board was built, so a board of 5 can only come from the counts as
    // they are at the click.
    Game::piecesX = Game::piecesY = 5;
    Click("Win_GameOver", "Btn_Replay");
    EXPECT_EQ(Game::image, B);
    EXPECT_EQ(Game::gameID, 1);
    // One build for the first game and one for the replay. No frame has run since the click, so
    // the rebuild and the removal of the old board both happen within it.
    EXPECT_EQ(RecordingBoard::builds, 2);
    auto now = Boards();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->GetComponent<RecordingBoard>()->builtX, 5);
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_Board"});
}

TEST_F(ScreensTest, NextPictureMovesOnAndWrapsToTheFirst) {
    ToGameOver("Thumb_B");
    Click("Win_GameOver", "Btn_NextPic");
    EXPECT_EQ(Game::image, C);
    EXPECT_EQ(Boards().at(0)->GetComponent<RecordingBoard>()->builtWith, C);
    Frames(2);
    // The second round starts from C, the last picture, so the next one has to wrap to A.
    EventDispatcher::SendEvent(EventName::GameOver);
    Frames(2);
    Click("Win_GameOver", "Btn_NextPic");
    EXPECT_EQ(Game::image, A);
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_Board"});
}

TEST_F(ScreensTest, GameMenuOpensOverTheOpenWindowsAndABoardClosesThemAll) {
    ToGameOver("Thumb_A");
    Click("Win_GameOver", "Btn_GameMenu");
    Frames(2);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"Win_Board", "Win_GameOver", "Win_GameMenu"}));
    Click("Win_GameMenu", "Thumb_C");
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_Board"});
    EXPECT_EQ(Game::image, C);
}

TEST_F(ScreensTest, MainMenuClosesEverythingAndOpensAlone) {
    ToGameOver("Thumb_A");
    Click("Win_GameOver", "Btn_MainMenu");
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_MainMenu"});
    // The board stays under the menu until the next game starts.
    EXPECT_EQ(Boards().size(), 1u);
}

TEST_F(ScreensTest, EachOpenGameMenuAnswersAThumbnailOnce) {
    Start();
    Click("Win_MainMenu", "Btn_Jigsaw");
    // The click has already asked for one game menu; this event, sent without closing it, asks for
    // a second.
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{1}});
    Frames(2);
    int starts = 0;
    Object* probe = Object::Create("Probe");
    // Serves only as the listener's owner. Adding it does not count as a build, as the total of 2
    // below shows.
    auto* owner = probe->AddComponent<RecordingBoard>();
    EventDispatcher::Add(EventName::BoardStartGame, owner, [&](const Args&) { ++starts; });
    Click("Win_GameMenu", "Thumb_A");
    // A single click gives two starts, because both open menus hear the thumbnail and each answers
    // once.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(RecordingBoard::builds, 2);
}

TEST_F(ScreensTest, AClosedGameMenuNoLongerAnswers) {
    Start();
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    // The reference does not keep the window alive: it turns false once the object is destroyed,
    // which the check below relies on.
    Ref<Object> first = Window("Win_GameMenu");
    Click("Win_GameMenu", "Btn_Back");
    Frames(3);
    ASSERT_FALSE(first); // concealed and destroyed
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    Click("Win_GameMenu", "Thumb_A");
    // A closed menu that still listened would start a second game from the same click and make
    // this 2.
    EXPECT_EQ(RecordingBoard::builds, 1);
}

} // namespace

namespace {

TEST(ScreensFit, BodiesShrinkToShortScreensAndGrowOnlyWhenAllowed) {
    // This test has no fixture, so it resets the engine itself, here and at the end.
    Engine::Reset();
    struct Case {
        Vec2 room;
        bool upscale;
        float scale;
    } cases[] = {
        {{700, 392}, false, 1},
        {{700, 323}, false, 323 / 392.0f},
        {{1400, 784}, false, 1},
        {{1400, 784}, true, 2},
        {{2340, 1080}, true, 1080 / 392.0f},
        {{600, 600}, false, 600 / 700.0f},
    };
    // The expected scale is the smaller of room width / 700 and room height / 392, held to 1
    // unless upscaling is allowed. A room of 2340x1080 gives 3.34 and 2.76, so the height decides;
    // 600x600 gives 0.86 and 1.53, so the width does.
    for (const Case& c : cases) {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Object* room = Object::Create("Room", canvas);
        auto* rect = room->AddComponent<RectNode>();
        rect->sizeDelta = c.room;
        Object* body = Object::Create("Body", room);
        body->AddComponent<RectNode>()->sizeDelta = {700, 392};
        auto* fit = body->AddComponent<FitInParent>();
        fit->upscale = c.upscale;
        // Called directly, so the scale can be checked without running a frame.
        fit->Fit();
        EXPECT_FLOAT_EQ(body->localScale.x, c.scale) << c.room.x << "x" << c.room.y;
        EXPECT_FLOAT_EQ(body->localScale.y, c.scale) << c.room.x << "x" << c.room.y;
        Engine::DestroyImmediate(canvas);
    }
    Engine::Reset();
}

} // namespace
