// The saved game in the running game: bad files met at start, a good one continued, the settings
// kept beside it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "boards/BoardBase.h"
#include "boards/Board_Mosaic.h"
#include "boards/Solvable.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/PlayStats.h"
#include "game_host.h"
#include "memory_storage.h"
#include "pieces/JointMasks.h"
#include "platform/AppNotice.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Renderer.h"
#include "platform/Sound.h"
#include "platform/Storage.h"
#include "platform/Ui.h"
#include "save/SaveFile.h"
#include "save/SaveKeeper.h"
#include "save/SavedGame.h"
#include "save/Settings.h"
#include "ui/UIRoot.h"
#include "ui/screens/InProgressEntry.h"
#include "ui/screens/LeaveGame.h"
#include "ui/screens/Win_GameMenu.h"
#include "ui/screens/Win_InProgress.h"

using namespace tess;
using nlohmann::json;

namespace {

// A disk that fills up at a moment the test chooses, saying so as the desktop storage does.
class FillingStorage : public MemoryStorage {
  public:
    bool full = false;
    int writes = 0;
    std::map<std::string, int> writesOf;
    bool Write(const std::string& name, const std::string& bytes) override {
        ++writes;
        ++writesOf[name];
        if (!full) {
            Succeeded();
            return MemoryStorage::Write(name, bytes);
        }
        Failed("the disk is full", "Storage: cannot write '" + name + "': No space left on device");
        return false;
    }
};

// A saved 2 x 2 game of the given kind on its first picture, every piece alone and loose.
SavedGame Fresh(int32_t kind, const char* picture) {
    SavedGame s;
    s.kind = kind;
    s.picture = picture;
    s.piecesX = s.piecesY = 2;
    if (kind != 3)
        s.cuts = {DC_CellDraw{{0, 1, 2, 0}, {false, false, true, false}},
                  DC_CellDraw{{0, 0, 3, 1}, {false, false, false, true}},
                  DC_CellDraw{{2, 4, 0, 0}, {false, true, false, false}},
                  DC_CellDraw{{3, 0, 0, 4}, {true, false, false, false}}};
    for (int32_t k = 0; k < 4; ++k)
        s.groups.push_back(
            {false, Vec3(float(300 + 10 * k), float(-20 * k), float(-2 * k)), {3 - k}});
    if (kind == 2) {
        // One piece on offer, the others waiting below the screen.
        s.nextGroup = 0;
        for (int32_t k = 1; k < 4; ++k)
            s.groups[size_t(k)].position = Vec3(0, -800, float(-2 * k));
    }
    s.seconds = 42;
    s.moves = 7;
    return s;
}

struct SavesTest : ::testing::Test {
    MemoryStorage* storage = nullptr;

    void SetUp() override {
        EventDispatcher::ResetForTests();
        Log::Clear();
        tess::testing::GameHost::StartGame(11);
        auto memory = std::make_unique<MemoryStorage>();
        storage = memory.get();
        Storage::Install(std::move(memory));
        Settings::ResetForTests();
        PlayStats::Reset();
    }
    void TearDown() override {
        Engine::Reset();
        Storage::Install(nullptr);
        Settings::ResetForTests();
        Game::gameID = 0;
        Game::image = nullptr;
        Content::currentGame = nullptr;
    }
    void StartGame() {
        ASSERT_TRUE(Engine::LoadSceneNow("Firstone"));
        Frames(3);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Frame(1 / 60.0f);
            Renderer::RenderOffscreen();
            Input::EndFrame();
        }
    }
    static Object* Find(const std::string& name) {
        std::function<Object*(Object*)> walk = [&](Object* o) -> Object* {
            if (o->name == name) return o;
            for (size_t i = 0; i < o->ChildCount(); ++i)
                if (Object* f = walk(o->Child(i))) return f;
            return nullptr;
        };
        for (Scene* sc : Engine::Scenes())
            for (size_t i = 0; i < sc->RootCount(); ++i)
                if (Object* f = walk(sc->Root(i))) return f;
        return nullptr;
    }
    // The game kept for that kind and picture, read back as the next run would.
    std::optional<SavedGame> Kept(int32_t kind, const std::string& picture) {
        std::string error;
        auto it = storage->files.find(SaveFile::NameFor(kind, picture));
        return it == storage->files.end() ? std::nullopt : SavedGame::Parse(it->second, error);
    }
    size_t GamesKept() const {
        size_t n = 0;
        for (const auto& [name, bytes] : storage->files)
            n += name.rfind("game-", 0) == 0 && name.find(".damaged") == std::string::npos;
        return n;
    }
    // The slots of a 2 x 2 mosaic of the picture, as its board lays them out, slot 3 first (as
    // Fresh's tiles stand in them). The game then starts afresh.
    std::vector<Vec3> MosaicSlots(const std::string& picture) {
        StartGame();
        EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(3)});
        Frames(3);
        Texture* image = nullptr;
        for (Texture* t : Content::currentGame->images)
            if (t && t->name == picture) image = t;
        Game::piecesX = Game::piecesY = 2;
        EventDispatcher::SendEvent(EventName::BoardStartGame, Args{image});
        Frames(12);
        std::vector<Vec3> slots;
        if (const auto* mosaic = dynamic_cast<const Board_Mosaic*>(Board()))
            for (int32_t key = 3; key >= 0; --key)
                slots.push_back(mosaic->SlotPosition(key % 2, key / 2));
        TearDown();
        SetUp();
        return slots;
    }
    static BoardBase* Board() {
        Object* boards = Find("Boards");
        for (Object* child : boards ? boards->Children() : std::vector<Object*>{})
            if (child->activeSelf())
                if (auto* b = child->GetComponent<BoardBase>()) return b;
        return nullptr;
    }
};

} // namespace

TEST_F(SavesTest, ABadSaveIsSetAsideWithOneLineAndTheGameStartsFresh) {
    const std::string good = Fresh(1, "jigsaw_lake").ToJson();
    auto edit = [&](const std::string& base, const std::function<void(json&)>& change) {
        json j = json::parse(base);
        change(j);
        return j.dump();
    };
    const struct {
        const char* what;
        std::string bytes;
        bool keptAside; // false: dropped, as its picture is gone
    } cases[] = {
        {"empty", "", true},
        {"truncated mid-value", good.substr(0, good.size() - 12), true},
        {"wrong type", edit(good, [](json& j) { j["groups"] = "all of them"; }), true},
        {"groups that do not match the pieces", edit(good, [](json& j) { j["groups"].erase(0); }),
         true},
        {"negative piece count", edit(good, [](json& j) { j["piecesX"] = -5; }), true},
        {"huge piece count", edit(good, [](json& j) { j["piecesX"] = j["piecesY"] = 100000; }),
         true},
        {"picture outside the pictures", edit(good, [](json& j) { j["picture"] = "../../x"; }),
         true},
        {"unknown version", edit(good, [](json& j) { j["version"] = 99; }), true},
        {"unknown kind", edit(good, [](json& j) { j["kind"] = 9; }), true},
        {"a joint shape the board lacks",
         edit(good, [](json& j) { j["cuts"][0]["joints"][1] = 99; }), true},
        {"tabs on mosaic tiles", edit(good, [](json& j) { j["kind"] = 3; }), true},
        {"a jigsaw group of pieces that are not neighbours",
         edit(good,
              [](json& j) {
                  j["groups"][0]["pieces"] = {3, 0}; // opposite corners of 2 x 2
                  j["groups"][3]["pieces"] = json::array();
                  j["groups"][3]["setted"] = true;
              }),
         true},
        {"a mosaic tile group of two",
         edit(Fresh(3, "mosaic_meadow").ToJson(),
              [](json& j) {
                  j["groups"][0]["pieces"] = {3, 2};
                  j["groups"][1]["pieces"] = json::array();
                  j["groups"][1]["setted"] = true;
              }),
         true},
        {"no piece on offer",
         edit(Fresh(2, "logic_tiles").ToJson(), [](json& j) { j["nextGroup"] = -1; }), true},
        // Set aside too: a picture that failed to read this once may be back at the next start.
        {"picture gone", edit(good, [](json& j) { j["picture"] = "jigsaw_not_there"; }), true},
    };
    StartGame();
    // The single save of earlier versions and a game under way of today meet the same checks.
    for (const std::string name : {"save.json", "game-1-0123456789abcdef.json"})
        for (const auto& c : cases) {
            SCOPED_TRACE(name + ": " + c.what);
            storage->files = {{name, c.bytes}};
            const size_t lines = Log::Lines().size();
            EXPECT_FALSE(SaveKeeper::CanContinue());
            ASSERT_EQ(Log::Lines().size(), lines + 1) << "one line";
            EXPECT_FALSE(storage->Read(name)) << "not met again at the next start";
            EXPECT_EQ(storage->Read(name + ".damaged"),
                      c.keptAside ? std::optional<std::string>(c.bytes) : std::nullopt);
            EXPECT_FALSE(SaveKeeper::Continue());
            EXPECT_EQ(Log::Lines().size(), lines + 1);
        }
    EXPECT_FALSE(Board()) << "no board was started from a bad save";
    EXPECT_FALSE(Find("Btn_Continue")->activeSelf());
}

TEST_F(SavesTest, EveryKindContinuesItsSaveAndKeepsItAgainOnClosing) {
    for (const auto& [kind, picture] : std::vector<std::pair<int32_t, const char*>>{
             {1, "jigsaw_lake"}, {2, "logic_glass"}, {3, "mosaic_reef"}}) {
        SCOPED_TRACE(picture);
        SetUp();
        SavedGame saved = Fresh(kind, picture);
        if (kind == 3) {
            const std::vector<Vec3> slots = MosaicSlots(picture);
            ASSERT_EQ(slots.size(), 4u);
            for (size_t k = 0; k < 4; ++k)
                saved.groups[k].position = slots[k];
        }
        storage->files = {{"save.json", saved.ToJson()}};
        StartGame();
        ASSERT_TRUE(Find("Btn_Continue")->activeSelf()) << "the main menu offers it";
        ASSERT_TRUE(SaveKeeper::Continue());
        Frames(12);
        BoardBase* board = Board();
        ASSERT_TRUE(board && board->Playing());
        EXPECT_EQ(Game::gameID, kind);
        EXPECT_EQ(Game::image->name, picture);
        EXPECT_EQ(PlayStats::moves, 7);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(board->groups[k]->cells.front()->data->posX +
                          2 * board->groups[k]->cells.front()->data->posY,
                      3 - int(k));
            if (kind != 2) { // the logic board's piece on offer glides to the offer point
                EXPECT_EQ(board->groups[k]->object()->localPosition.x, saved.groups[k].position.x);
                EXPECT_EQ(board->groups[k]->object()->localPosition.y, saved.groups[k].position.y);
            }
        }
        // Closing keeps it again, as it now stands.
        EXPECT_FALSE(storage->files.count("save.json")) << "moved to its own name";
        storage->files.clear();
        Engine::Notify(AppNotice::Closing);
        const std::optional<SavedGame> again = Kept(kind, picture);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->kind, kind);
        EXPECT_EQ(again->cuts.size(), saved.cuts.size());
        for (size_t i = 0; i < saved.cuts.size(); ++i)
            EXPECT_EQ(again->cuts[i].joints, saved.cuts[i].joints);
        EXPECT_EQ(again->groups[3].pieces, std::vector<int32_t>{0});
        TearDown();
    }
}

TEST_F(SavesTest, TheSoundAndEachKindsPieceCountCarryOverToTheNextRun) {
    Settings before;
    before.muted = true;
    before.pieces = {{1, 7}};
    storage->files = {{"settings.json", before.ToJson()}};
    Sound::SetMuted(false);
    StartGame();
    EXPECT_TRUE(Sound::Muted());

    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(1)});
    Frames(2);
    EXPECT_EQ(Game::piecesX, 7);
    EXPECT_EQ(Game::piecesY, 7);
    Win_GameMenu* menu = Find("Win_GameMenu")->GetComponent<Win_GameMenu>();
    EXPECT_EQ(menu->labelSizeX->text, "7");
    // A kind played with no count of its own keeps the one in use.
    menu->NextSizeY();
    Sound::SetMuted(false);
    EventDispatcher::SendEvent(
        EventName::BoardStartGame,
        Args{Game::image ? Game::image : Content::currentGame->images.front()});
    Frames(2);

    std::string error;
    const std::optional<Settings> after = Settings::Parse(storage->files["settings.json"], error);
    ASSERT_TRUE(after) << error;
    EXPECT_FALSE(after->muted);
    EXPECT_EQ(after->pieces.at(1), 8);
    Sound::SetMuted(false);
}

TEST_F(SavesTest, ANewGameOfAnotherPuzzleLeavesTheOthersUnderWay) {
    storage->files = {{"save.json", Fresh(1, "jigsaw_lake").ToJson()}};
    StartGame();
    ASSERT_TRUE(SaveKeeper::CanContinue());
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(3)});
    Frames(3); // the game menu opens
    EventDispatcher::SendEvent(EventName::GameSelectImage,
                               Args{Content::currentGame->images.front()});
    EXPECT_FALSE(Find("Win_Confirm")) << "nothing of this puzzle is under way: no question";
    Frames(12);
    Engine::Notify(AppNotice::FocusLost);
    const std::optional<SavedGame> kept = Kept(3, Content::currentGame->images.front()->name);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->cuts.empty()) << "mosaic tiles have no tabs";
    const std::optional<SavedGame> old = Kept(1, "jigsaw_lake");
    ASSERT_TRUE(old) << "the jigsaw is still under way";
    EXPECT_EQ(old->moves, 7);
    EXPECT_GT(kept->played, old->played) << "the newer game comes first";
    EXPECT_EQ(SaveKeeper::Games().front().game.kind, 3);
}

// Starting a puzzle that is under way asks first: continue it, start it again, or neither.
TEST_F(SavesTest, StartingAPuzzleUnderWayAgainAsksFirst) {
    const struct {
        const char* answer; // the button tapped, or the back key
        bool replaced;      // the board is a fresh deal and the old save is gone
        bool boardStarts;
    } cases[] = {
        {"Btn_No", false, true}, // "Continue it"
        {"Btn_Yes", true, true}, // "Start again"
        {"Escape", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        SetUp();
        SavedGame lake = Fresh(1, "jigsaw_lake");
        storage->files = {{SaveFile::NameFor(1, "jigsaw_lake"), lake.ToJson()},
                          {SaveFile::NameFor(2, "logic_glass"), Fresh(2, "logic_glass").ToJson()}};
        const std::string logic = storage->files[SaveFile::NameFor(2, "logic_glass")];
        StartGame();
        EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(1)});
        Frames(3);
        Texture* picture = nullptr;
        for (Texture* t : Content::currentGame->images)
            if (t->name == "jigsaw_lake") picture = t;
        ASSERT_TRUE(picture);
        EventDispatcher::SendEvent(EventName::GameSelectImage, Args{picture});
        Frames(20);
        Object* question = Find("Win_Confirm");
        ASSERT_TRUE(question && question->activeInHierarchy());
        EXPECT_FALSE(Board()) << "nothing starts before the answer";
        EXPECT_TRUE(Kept(1, "jigsaw_lake"));
        if (std::string(c.answer) == "Escape") {
            Input::PressKey(Key::Escape);
        } else {
            Find(c.answer)->GetComponent<Button>()->Invoke();
        }
        Frames(20);
        EXPECT_EQ(bool(Board()), c.boardStarts);
        if (c.boardStarts) {
            EXPECT_EQ(PlayStats::moves, c.replaced ? 0 : 7);
        }
        EXPECT_EQ(bool(Kept(1, "jigsaw_lake")), !c.replaced);
        EXPECT_EQ(storage->files[SaveFile::NameFor(2, "logic_glass")], logic)
            << "another puzzle's save is never touched";
        TearDown();
    }
}

TEST_F(SavesTest, TheMainMenuOnlyLooksAndLeavingForItKeepsTheClock) {
    storage->files = {{"save.json", Fresh(1, "jigsaw_lake").ToJson()}};
    StartGame();
    ASSERT_TRUE(SaveKeeper::Continue());
    Frames(12);
    ASSERT_TRUE(Board() && Board()->Playing());
    PlayStats::seconds = 100;

    // Asking whether Continue may show writes nothing, even with a game in play.
    storage->files.clear();
    EXPECT_FALSE(SaveKeeper::CanContinue());
    EXPECT_TRUE(storage->files.empty());

    // Going back to the main menu keeps the game as it stands, its clock too.
    LeaveGame::BackMainMenu();
    Frames(3);
    const std::optional<SavedGame> kept = Kept(1, "jigsaw_lake");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->seconds, 100);
    EXPECT_TRUE(Find("Btn_Continue")->activeSelf());
}

TEST_F(SavesTest, AFullDiskIsToldOnceInTheLogAndOnScreen) {
    auto filling = std::make_unique<FillingStorage>();
    FillingStorage* disk = filling.get();
    Storage::Install(std::move(filling));
    StartGame();
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(1)});
    Frames(3);
    EventDispatcher::SendEvent(EventName::BoardStartGame,
                               Args{Content::currentGame->images.front()});
    Frames(30);
    ASSERT_TRUE(Board() && Board()->Playing());
    EXPECT_FALSE(Find("Notice"));

    disk->full = true;
    const size_t lines = Log::Lines().size();
    for (int move = 0; move < 20; ++move) {
        EventDispatcher::SendEvent(EventName::BoardMove, Args{});
        Frames(1);
    }
    EXPECT_GE(disk->writes, 20);
    EXPECT_EQ(Log::Lines().size(), lines + 1);
    Object* notice = Find("Notice");
    ASSERT_TRUE(notice);
    const Label* text = notice->GetComponentInChildren<Label>(true);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Progress is not being saved: the disk is full");
}

// Moves change the saved game, not the settings: a player with many records pays nothing for
// them at each move.
TEST_F(SavesTest, MovesRewriteTheSaveButNotTheSettings) {
    auto counting = std::make_unique<FillingStorage>();
    FillingStorage* disk = counting.get();
    Settings many;
    for (int p = 0; p < 1000; ++p)
        many.Submit("picture " + std::to_string(p), 3, 60, 20);
    disk->files["settings.json"] = many.ToJson();
    Storage::Install(std::move(counting));
    StartGame();
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(1)});
    Frames(3);
    EventDispatcher::SendEvent(EventName::BoardStartGame,
                               Args{Content::currentGame->images.front()});
    Frames(30);
    ASSERT_TRUE(Board() && Board()->Playing());
    const int settingsBefore = disk->writesOf["settings.json"];
    const std::string game = SaveFile::NameFor(1, Content::currentGame->images.front()->name);
    const int savesBefore = disk->writesOf[game];
    for (int move = 0; move < 10; ++move) {
        EventDispatcher::SendEvent(EventName::BoardMove, Args{});
        Frames(1);
    }
    EXPECT_EQ(disk->writesOf["settings.json"], settingsBefore);
    EXPECT_EQ(disk->writesOf[game], savesBefore + 10);
    // A change is still written: the sound switched off.
    Sound::SetMuted(true);
    EventDispatcher::SendEvent(EventName::BoardMove, Args{});
    Frames(1); // a move is kept at the end of its frame
    EXPECT_EQ(disk->writesOf["settings.json"], settingsBefore + 1);
    Sound::SetMuted(false);
}

TEST_F(SavesTest, AMosaicTileInHandOrGlidingIsKeptInItsSlot) {
    StartGame();
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(3)});
    Frames(3); // the game menu opens
    EventDispatcher::SendEvent(EventName::BoardStartGame,
                               Args{Content::currentGame->images.front()});
    Frames(30); // the menus have gone
    BoardBase* board = Board();
    ASSERT_TRUE(board && board->Playing());
    CellGroup& tile = *board->groups.back(); // the front tile: nothing covers it
    const Vec3 slot = tile.object()->localPosition;
    const Vec3 at = Camera::main()->WorldToScreen(tile.object()->WorldPosition());
    auto keptAt = [&]() -> std::optional<Vec3> {
        storage->files.clear();
        Engine::Notify(AppNotice::FocusLost);
        const std::optional<SavedGame> kept = Kept(3, Game::image->name);
        if (!kept) return std::nullopt;
        return kept->groups[size_t(tile.index)].position;
    };
    Input::SetPointer(at.x, at.y);
    Input::Press();
    Frames(1);
    Input::SetPointer(at.x + 37, at.y + 23);
    Frames(1);
    ASSERT_NE(tile.object()->localPosition.x, slot.x) << "the tile is in hand";
    std::optional<Vec3> kept = keptAt();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, slot.x);
    EXPECT_EQ(kept->y, slot.y);
    Input::Release();
    Frames(2);
    ASSERT_NE(tile.object()->localPosition.x, slot.x) << "the tile glides back";
    kept = keptAt();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, slot.x);
    EXPECT_EQ(kept->y, slot.y);
}

// The last piece lands and the app closes (or goes to the background) before the game-over window
// opens half a second later: the game is over, so nothing is left to continue, and its record
// counts.
TEST_F(SavesTest, AGameFinishedJustBeforeTheAppClosesIsNotOfferedAgain) {
    for (const char* notice : {AppNotice::Closing, AppNotice::Background}) {
        SCOPED_TRACE(notice);
        SetUp();
        tess::testing::GameHost host;
        std::string why;
        ASSERT_TRUE(host.Run("frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n"
                             "click Btn_Plus\nclick Thumb_jigsaw_lake\nwait 0.6\nsolve 100",
                             why))
            << why;
        ASSERT_TRUE(Board() && Board()->gameover);
        ASSERT_FALSE(Find("Win_GameOver")) << "the notice must come before the window";
        Engine::Notify(notice);
        EXPECT_EQ(GamesKept(), 0u) << "a finished game is not continued";
        std::string error;
        const std::optional<Settings> kept =
            Settings::Parse(storage->files["settings.json"], error);
        ASSERT_TRUE(kept) << error;
        ASSERT_TRUE(kept->records.count("jigsaw_lake"));
        EXPECT_TRUE(kept->records.at("jigsaw_lake").count(3));

        // The game goes on (focus back): the window opens with the record, and nothing returns.
        ASSERT_TRUE(host.Run("wait 1", why)) << why;
        EXPECT_TRUE(Find("Win_GameOver"));
        EXPECT_TRUE(SaveKeeper::LastOutcome());
        EXPECT_EQ(GamesKept(), 0u);
        TearDown();
    }
}

// The save after a move holds that move in its count, as a continued game shows it: a move made
// just before the app is killed (or a browser page reloaded, which writes nothing more) is
// counted again when the game is continued.
TEST_F(SavesTest, TheSaveAfterAMoveCountsThatMove) {
    for (const auto& [kind, thumb] :
         std::vector<std::pair<const char*, const char*>>{{"Btn_Jigsaw", "Thumb_jigsaw_lake"},
                                                          {"Btn_Logic", "Thumb_logic_glass"},
                                                          {"Btn_Mosaic", "Thumb_mosaic_reef"}}) {
        SCOPED_TRACE(kind);
        SetUp();
        tess::testing::GameHost host;
        std::string why;
        ASSERT_TRUE(host.Run(std::string("frames 2\nclick Btn_Play\nframes 3\nclick ") + kind +
                                 "\nframes 3\nclick Btn_Plus\nclick " + thumb + "\nwait 0.6",
                             why))
            << why;
        for (int32_t made = 1; made <= 2; ++made) {
            Solvable* board = FindSolvableBoard();
            ASSERT_TRUE(board);
            std::optional<SolveMove> m;
            for (int i = 0; i < 120 && !(m = board->NextSolveMove()); ++i)
                Frames(1);
            ASSERT_TRUE(m) << "a move to make";
            Input::SetPointer(m->from.x, m->from.y);
            Input::Press();
            Frames(1);
            for (int i = 1; i <= 8; ++i) {
                Input::SetPointer(m->from.x + (m->to.x - m->from.x) * float(i) / 8,
                                  m->from.y + (m->to.y - m->from.y) * float(i) / 8);
                Frames(1);
            }
            Input::Release();
            // A mosaic's swap counts once its tiles have glided into place.
            for (int i = 0; i < 60 && PlayStats::moves < made; ++i)
                Frames(1);
            ASSERT_EQ(PlayStats::moves, made);
            const std::vector<SaveFile::Loaded> kept = SaveKeeper::Games();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept.front().game.moves, made) << "the save written for the move";
        }
        TearDown();
    }
}

// "In progress" from the main menu's Continue: the games under way newest first, each dropped only
// after asking and only its own save; a hundred of them in pages.
TEST_F(SavesTest, InProgressListsTheGamesNewestFirstAndDropsOnlyTheOneAsked) {
    const struct {
        int32_t kind;
        const char* picture;
        int64_t played;
    } games[] = {{1, "jigsaw_lake", 5}, {2, "logic_glass", 9}, {3, "mosaic_reef", 7}};
    for (const auto& g : games) {
        SavedGame s = Fresh(g.kind, g.picture);
        s.played = g.played;
        s.groups[1].setted = true; // one of four placed
        storage->files[SaveFile::NameFor(g.kind, g.picture)] = s.ToJson();
    }
    StartGame();
    Find("Btn_Continue")->GetComponent<Button>()->Invoke();
    Frames(20);
    Object* window = Find("Win_InProgress");
    ASSERT_TRUE(window);
    auto entry = [&](int i) -> InProgressEntry* {
        Object* o = Find("Game_" + std::to_string(i));
        return o && o->activeInHierarchy() ? o->GetComponent<InProgressEntry>() : nullptr;
    };
    const char* order[] = {"Logic  2 \xC3\x97 2   glass", "Mosaic  2 \xC3\x97 2   reef",
                           "Jigsaw  2 \xC3\x97 2   lake"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(entry(i));
        EXPECT_EQ(entry(i)->labelKind->text, order[i]);
        EXPECT_EQ(entry(i)->labelDetail->text, "1 / 4 placed   0:42");
        EXPECT_EQ(entry(i)->resume->operation, "Resume");
        EXPECT_EQ(entry(i)->resume->value, i);
    }
    EXPECT_FALSE(Find("Pager")->activeSelf()) << "one page";

    const std::map<std::string, std::string> before = storage->files;
    for (const char* answer : {"Btn_No", "Btn_Yes"}) { // "Keep", then "Drop"
        entry(1)->drop->Invoke();
        Frames(20);
        ASSERT_TRUE(Find("Win_Confirm"));
        EXPECT_EQ(storage->files, before) << "nothing goes before the answer";
        Find(answer)->GetComponent<Button>()->Invoke();
        Frames(20);
    }
    std::map<std::string, std::string> expected = before;
    expected.erase(SaveFile::NameFor(3, "mosaic_reef"));
    EXPECT_EQ(storage->files, expected) << "only the dropped game's save went";
    ASSERT_TRUE(entry(1));
    EXPECT_EQ(entry(1)->labelKind->text, order[2]);
    EXPECT_FALSE(entry(2));

    // The entry resumes its own game.
    entry(1)->resume->Invoke();
    Frames(12);
    ASSERT_TRUE(Board() && Board()->Playing());
    EXPECT_EQ(Game::gameID, 1);
    EXPECT_EQ(Game::image->name, "jigsaw_lake");
    EXPECT_FALSE(Find("Win_InProgress"));
}

TEST_F(SavesTest, EveryPuzzleUnderWayAmongAHundredFilesComesInPagesAndEachResumes) {
    // Own pictures are not in this catalogue; a hundred games need a hundred puzzles: the three
    // kinds' pictures at every piece count make do, as each picture keeps one game per kind.
    std::vector<std::pair<int32_t, std::string>> puzzles;
    StartGame();
    for (const auto& [id, kind] : Find("Game")->GetComponent<Game>()->content->games)
        for (Texture* t : kind->images)
            puzzles.emplace_back(id, t->name);
    ASSERT_GE(puzzles.size(), 18u);
    // Saves of earlier runs for every puzzle, played in list order.
    for (size_t i = 0; i < puzzles.size(); ++i) {
        SavedGame s = Fresh(puzzles[i].first, puzzles[i].second.c_str());
        s.played = int64_t(i + 1);
        s.moves = int32_t(i);
        storage->files[SaveFile::NameFor(s.kind, s.picture)] = s.ToJson();
    }
    // And damaged copies beside them, up to a hundred files.
    for (size_t i = puzzles.size(); i < 100; ++i)
        storage->files["game-9-" + std::to_string(i) + ".json"] = "{\"magic\":";
    const size_t n = puzzles.size();
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t(1)});
    Frames(3);
    UIRoot::Load(Win_InProgress::kWindow, nullptr);
    Frames(20);
    auto* list = Find("Win_InProgress")->GetComponent<Win_InProgress>();
    EXPECT_EQ(list->Count(), int32_t(n));
    const int32_t pages = int32_t((n + 3) / 4);
    EXPECT_EQ(list->labelPage->text, "1 / " + std::to_string(pages));
    EXPECT_EQ(list->rootList->ChildCount(), 4u) << "only the page shown has entries";
    list->PrevPage(); // round to the last page
    Frames(2);
    const int32_t last = int32_t(n) - 1;
    Object* oldest = Find("Game_" + std::to_string(last));
    ASSERT_TRUE(oldest && oldest->activeInHierarchy());
    oldest->GetComponent<InProgressEntry>()->resume->Invoke();
    Frames(12);
    EXPECT_EQ(Game::gameID, puzzles.front().first);
    EXPECT_EQ(Game::image->name, puzzles.front().second);
    EXPECT_EQ(PlayStats::moves, 0);
}

// Two files that hold the same puzzle: the one under its own name stays, the other is set aside,
// also when the other is the single save of earlier versions.
TEST_F(SavesTest, TwoSavesOfOnePuzzleKeepOneAndSetTheOtherAside) {
    SavedGame own = Fresh(1, "jigsaw_lake");
    own.moves = 3;
    SavedGame copy = Fresh(1, "jigsaw_lake");
    copy.played = 99; // newer, but not under the puzzle's name
    const std::string ownName = SaveFile::NameFor(1, "jigsaw_lake");
    for (const std::string other : {"save.json", "game-1-copy.json"}) {
        SCOPED_TRACE(other);
        storage->files = {{ownName, own.ToJson()}, {other, copy.ToJson()}};
        const size_t lines = Log::Lines().size();
        StartGame(); // the main menu asks whether there is anything to continue
        const std::vector<SaveFile::Loaded> games = SaveKeeper::Games();
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games.front().game.moves, 3);
        EXPECT_EQ(Log::Lines().size(), lines + 1);
        EXPECT_EQ(storage->files[other + ".damaged"], copy.ToJson());
        EXPECT_FALSE(storage->files.count(other));
        EXPECT_EQ(storage->files[ownName], own.ToJson());
    }
}
