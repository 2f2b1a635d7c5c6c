/*
 * Plays the game flow from the main menu through the game menu to a board and the game over
 * window, and checks the static game state, the open windows and the advert totals on the way. The
 * fixture's tests call Start first, then tap or send events; what a tap stores is checked at once,
 * while window changes are given two frames. The picture order test needs no scene, and the
 * catalogue and launcher tests at the end do without the fixture, so they reset the engine
 * themselves.
 */
#include "flow/Bntplay.h"
#include "flow_fixture.h"
#include "platform/Input.h"
#include "ui/screens/Win_GameMenu.h"

using namespace tess;
using flowtest::FlowFixture;
using flowtest::RecordingBoard;

namespace {

struct FlowTest : FlowFixture {};

TEST_F(FlowTest, StartOpensTheMainMenuWithTwoByTwoPieces) {
    // 9 stands for counts left by an earlier game; starting must replace both with 2.
    Game::piecesX = Game::piecesY = 9;
    Start();
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_MainMenu"});
    EXPECT_EQ(Game::piecesX, 2);
    EXPECT_EQ(Game::piecesY, 2);
    EXPECT_EQ(Game::AdCounter, 0);
}

TEST_F(FlowTest, ChoosingAKindStoresItAndOpensItsGameMenuWithThumbnails) {
    Start();
    Click("Win_MainMenu", "Btn_Jigsaw");
    // No frame has run since the tap, so the choice must be stored during the tap itself.
    EXPECT_EQ(Game::gameID, 1);
    ASSERT_TRUE(Content::currentGame);
    EXPECT_EQ(Content::currentGame->title, "Jigsaw");
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_GameMenu"});
    auto* menu = Window("Win_GameMenu")->GetComponent<Win_GameMenu>();
    EXPECT_EQ(menu->labelTitle->text, "Jigsaw");
    EXPECT_EQ(menu->labelSizeX->text, "2");
    std::vector<std::string> thumbs;
    std::vector<Texture*> pictures;
    for (Object* t : menu->rootImages->Children()) {
        thumbs.push_back(t->name);
        pictures.push_back(t->GetComponent<UIImageItem>()->picture);
    }
    // A thumbnail is named after its texture with Thumb_ in front, and the thumbnails keep the
    // order of the kind's list.
    EXPECT_EQ(thumbs, (std::vector<std::string>{"Thumb_A", "Thumb_B", "Thumb_C"}));
    EXPECT_EQ(pictures, (std::vector<Texture*>{A, B, C}));

    // A kind without pictures gives an empty thumbnail area.
    Click("Win_GameMenu", "Btn_Back");
    Frames(2);
    Click("Win_MainMenu", "Btn_Mosaic");
    Frames(2);
    EXPECT_EQ(Window("Win_GameMenu")->GetComponent<Win_GameMenu>()->rootImages->ChildCount(), 0u);
}

TEST_F(FlowTest, AThumbnailStartsItsBoardAndOpensTheOverlay) {
    Start();
    // Placed under boards to play the part of a board from an earlier game.
    Object* old = Object::Create("OldBoard", boards);
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    Click("Win_GameMenu", "Btn_Plus"); // 3 x 3
    // No frame runs between the two taps, so the count of 3 must already be in force when the
    // board is built.
    Click("Win_GameMenu", "Thumb_B");
    EXPECT_EQ(Game::image, B);
    EXPECT_FALSE(old->activeSelf());
    // The old board is switched off at once but still waits for destruction. Boards() leaves it
    // out, which is why exactly one board is expected next.
    EXPECT_TRUE(old->IsDestroyPending());
    auto now = Boards();
    ASSERT_EQ(now.size(), 1u);
    auto* board = now[0]->GetComponent<RecordingBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(RecordingBoard::builds, 1);
    EXPECT_EQ(board->builtWith, B);
    EXPECT_EQ(board->builtX, 3);
    EXPECT_EQ(board->builtY, 3);
    EXPECT_EQ(now[0]->localPosition, (Vec3{0, 0, 0}));
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_Board"});
}

TEST_F(FlowTest, ABoardWithoutABuilderIsClonedAndLeftUnbuilt) {
    plainBoard = true;
    Start();
    Click("Win_MainMenu", "Btn_Logic");
    Frames(2);
    Click("Win_GameMenu", "Thumb_A");
    auto now = Boards();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0]->GetComponent<Board>(), nullptr);
    // The clone has a Board but nothing that records SetData, so the count stays 0, and the
    // overlay must open all the same.
    EXPECT_EQ(RecordingBoard::builds, 0);
    Frames(2);
    EXPECT_EQ(Windows(), std::vector<std::string>{"Win_Board"});
}

TEST_F(FlowTest, GameOverPacesTheInterstitialAndOpensTheGameOverWindow) {
    Start();
    Click("Win_MainMenu", "Btn_Jigsaw");
    Frames(2);
    Click("Win_GameMenu", "Thumb_A");
    Frames(2);
    auto& stats = ads::Stats();
    // The fixture does not reset the advert totals, so the test compares with their values at this
    // point. As stats is a reference, it follows later changes.
    const int requested = stats.interstitialsRequested, shown = stats.interstitialsShown;

    // Seen from a handler that runs after the controller's: the counter is back at 0.
    int seen = -1;
    Object* probe = Object::Create("Probe");
    auto* owner = probe->AddComponent<RecordingBoard>();
    // As seen starts at -1, a 0 also proves that this handler ran. The RecordingBoard serves only
    // as its owner.
    EventDispatcher::Add(EventName::GameOver, owner, [&] { seen = Game::AdCounter; });

    // The advert requested at start has not loaded yet: nothing is shown, a new one is asked for.
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(Game::AdCounter, 0);
    EXPECT_EQ(stats.interstitialsShown, shown);
    EXPECT_EQ(stats.interstitialsRequested, requested + 1);
    Frames(2);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"Win_Board", "Win_GameOver"}));

    // Once loaded, the next game over shows it.
    Frames(static_cast<int>(ads::kInterstitialLoadSeconds * 60) + 5);
    // The advert asked for at the first game over has now had its load time plus five frames.
    // Showing it also asks for the next one, so requests stand at +2 while shown stands at +1.
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_EQ(stats.interstitialsShown, shown + 1);
    EXPECT_EQ(stats.interstitialsRequested, requested + 2);
    EXPECT_EQ(Game::AdCounter, 0);
    EXPECT_TRUE(ads::InterstitialShowing());

    // The player taps the advert away.
    Input::Press();
    // HandleTap is called by hand because no engine frame runs here. The tap is a press and a
    // release with EndFrame between them, so the two fall into separate input frames.
    ads::HandleTap();
    Input::EndFrame();
    Input::Release();
    ads::HandleTap();
    Input::EndFrame();
    Input::Reset();
    EXPECT_FALSE(ads::InterstitialShowing());
}

TEST_F(FlowTest, NextPictureFollowsTheListAndWraps) {
    GameType kind;
    Texture* D = Texture::Create(1, 1, "D");
    struct Case {
        std::vector<Texture*> images;
        Texture* current;
        Texture* next;
    } cases[] = {
        {{A, B, C}, A, B},       {{A, B, C}, B, C}, {{A, B, C}, C, A}, {{A, B, C}, D, A},
        {{A, B, C}, nullptr, A}, {{A}, A, A},       {{A, B, A}, A, B},
    };
    // From C the list wraps to A, and both D, which is not in the list, and null lead to its first
    // picture. In {A, B, A} the current A is matched at index 0, which gives B; a match at index 2
    // would wrap round to A.
    for (const Case& c : cases) {
        kind.images = c.images;
        EXPECT_EQ(kind.GetNextPic(c.current), c.next)
            << "current " << (c.current ? c.current->name : "none");
    }
    kind.images.clear();
    // An empty list has no picture to return, so the call throws rather than giving null.
    EXPECT_THROW(kind.GetNextPic(A), std::out_of_range);
    delete D;
}

TEST_F(FlowTest, SelectingAnUnknownKindChangesNothing) {
    Start();
    Click("Win_MainMenu", "Btn_Jigsaw");
    EXPECT_THROW(EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{42}}),
                 std::out_of_range);
    // The exception for ID 42 passes through SendEvent to the caller, and the kind chosen before,
    // ID 1, stays current.
    EXPECT_EQ(Content::currentGame->ID, 1);
    EXPECT_THROW(EventDispatcher::SendEvent(EventName::GameSelect, Args{}), ArgumentError);
}

TEST(FlowCatalogue, AFaultyChildStopsTheCatalogueWithTheKindsBeforeIt) {
    Engine::Reset();
    EventDispatcher::ResetForTests();
    Log::Clear();
    // The fault sits in the third child: it has no kind, or it repeats ID 1. Either way 1 and 2
    // stay entered, and 4, which comes after it, is not.
    struct Case {
        const char* what;
        bool duplicate;
    } cases[] = {{"no game kind", false}, {"repeated ID", true}};
    for (const Case& c : cases) {
        Content* catalogue = nullptr;
        Engine::RegisterScene("Catalogue", [&](Scene&) {
            Object* root = Object::Create("Content");
            // The catalogue component is added before it has children, and each ID is set after
            // its kind is added. The expected IDs thus depend on the kinds being collected later
            // than this call.
            catalogue = root->AddComponent<Content>();
            auto* first = Object::Create("First", root)->AddComponent<GameType>();
            first->ID = 1;
            Object* second = Object::Create("Second", root);
            second->SetActive(false); // inactive kinds are entered too
            second->AddComponent<GameType>()->ID = 2;
            Object* bad = Object::Create("Bad", root);
            if (c.duplicate) bad->AddComponent<GameType>()->ID = 1;
            Object::Create("After", root)->AddComponent<GameType>()->ID = 4;
        });
        ASSERT_TRUE(Engine::LoadSceneNow("Catalogue"));
        std::vector<int> ids;
        for (auto& [id, kind] : catalogue->games)
            ids.push_back(id);
        EXPECT_EQ(ids, (std::vector<int>{1, 2})) << c.what;
        // A stopped catalogue must not listen for GameSelect. No table, no entry and an empty
        // entry all count as no listener; testing them in this order keeps at() from being called
        // for a missing key.
        EXPECT_FALSE(EventDispatcher::argsEvents &&
                     EventDispatcher::argsEvents->count(EventName::GameSelect) &&
                     !EventDispatcher::argsEvents->at(EventName::GameSelect)->empty())
            << c.what;
    }
    Engine::Reset();
}

TEST(FlowLauncher, AdapterStatesAreLoggedInMapOrder) {
    Log::Clear();
    ads::InitializationStatus status;
    status.adapters["alpha"].state = ads::AdapterState::Ready;
    status.adapters["beta"].state = ads::AdapterState::NotReady;
    // This state matches neither of the two messages, so gamma must leave no line in the log.
    status.adapters["gamma"].state = static_cast<ads::AdapterState>(2);
    Bntplay::LogAdapters(status);
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Adapter: alpha is initialized.",
                                                      "Adapter: beta not ready."}));
    Log::Clear();
    Bntplay::LogAdapters(ads::InitializationStatus{});
    EXPECT_TRUE(Log::Lines().empty());

    // Before its first frame the launcher asks the SDK, which reports its own adapters.
    Engine::Reset();
    ads::InitializationStatus saved = ads::MobileAds::SimulatedStatus();
    ads::MobileAds::SimulatedStatus() = status;
    Object::Create("Launcher")->AddComponent<Bntplay>();
    Engine::Frame(1 / 60.0f);
    // The simulated status is shared, so it is put back before the check, whatever the check
    // finds.
    ads::MobileAds::SimulatedStatus() = saved;
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Adapter: alpha is initialized.",
                                                      "Adapter: beta not ready."}));
    Engine::Reset();
}

} // namespace
