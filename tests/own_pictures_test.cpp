#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "boards/Board.h"
#include "content/OwnPictures.h"
#include "content/PictureDrops.h"
#include "content/Pictures.h"
#include "content/Registry.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "picture_files.h"
#include "platform/AppNotice.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FileChooser.h"
#include "platform/FileStorage.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "save/SaveFile.h"
#include "save/SaveKeeper.h"
#include "save/SavedGame.h"
#include "save/Settings.h"
#include "ui/UIRoot.h"
#include "ui/screens/ImagePages.h"
#include "ui/screens/InProgressEntry.h"
#include "ui/screens/Notice.h"
#include "ui/screens/UIImageItem.h"
#include "ui/screens/Win_AddPicture.h"
#include "ui/screens/Win_GameMenu.h"
#include "ui/screens/Win_InProgress.h"
#include "util/Thumbnails.h"

using namespace tess;
namespace fs = std::filesystem;

namespace {

// Names put together piece by piece: GCC 12 at -O3 warns, wrongly, of overlapping copies
// (-Wrestrict) in a literal plus a string made in the same expression.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out += p;
    return out;
}

std::string Data(const std::string& file) {
    return std::string(TESSERA_TEST_DATA) + "/" + file;
}

// The game scene with a data folder of its own and the jigsaw game menu open.
struct OwnPicturesTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(InstallBackendServices(error)) << error;
        dir = fs::temp_directory_path() /
              ("tessera-own-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "drops");
        savedData = Assets::DataDir();
        savedAssets = Assets::Dir();
        Assets::SetDataDir((dir / "data").string());
        Assets::SetDir(TESSERA_SOURCE_ASSETS);
        Engine::Reset();
        EventDispatcher::ResetForTests();
        UI::Install();
        content::RegisterAll();
        ASSERT_TRUE(Engine::LoadSceneNow("Firstone"));
        Frames(2);
        EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{1}});
        Frames(2);
        Log::Clear();
    }
    void TearDown() override {
        Texture::FinishPrefetches();
        Engine::Reset();
        EventDispatcher::ResetForTests();
        Assets::SetDataDir(savedData);
        Assets::SetDir(savedAssets);
        fs::remove_all(dir);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Frame(1.0f / 60);
            Input::EndFrame();
        }
    }
    std::string Drop(const std::string& file) const { return (dir / "drops" / file).string(); }
    static Object* Find(Object* obj, const std::string& name) {
        if (obj->name == name) return obj;
        for (Object* c : obj->Children())
            if (Object* f = Find(c, name)) return f;
        return nullptr;
    }
    static Object* Find(const std::string& name) {
        for (Object* root : Engine::ActiveScene().Roots())
            if (Object* f = Find(root, name)) return f;
        return nullptr;
    }
    static std::vector<std::string> Thumbs() {
        std::vector<std::string> names;
        std::function<void(Object*)> walk = [&](Object* o) {
            if (o->GetComponent<UIImageItem>()) names.push_back(o->name);
            for (Object* c : o->Children())
                walk(c);
        };
        for (Object* root : Engine::ActiveScene().Roots())
            walk(root);
        return names;
    }
    static std::vector<std::string> KindPictureNames(int32_t id) {
        auto* content = Find("Content")->GetComponent<Content>();
        std::vector<std::string> names;
        EXPECT_EQ(content->games.at(id)->images.front()->name.rfind("my_", 0), std::string::npos);
        for (Texture* t : content->games.at(id)->images)
            names.push_back(t->name);
        return names;
    }
    std::vector<std::string> Kept() const {
        std::vector<std::string> files;
        std::error_code ec;
        for (fs::directory_iterator it(dir / "data/pictures", ec), end; !ec && it != end;
             it.increment(ec))
            files.push_back(it->path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    fs::path dir;
    std::string savedData, savedAssets;
};

uint32_t Pattern(int x, int y) {
    return 0xff000000u | uint32_t(x * 3 & 0xff) << 16 | uint32_t(y * 5 & 0xff) << 8 | 0x40u;
}

} // namespace

// Every bad file gets its one line and a message on screen; the menu, the catalogue and the
// pictures folder stay as they were. The good ones are kept under fresh names.
TEST_F(OwnPicturesTest, DroppedFilesAreAddedOrRefusedWithOneLine) {
    ASSERT_TRUE(WritePicture(Drop("wide.png"), 1600, 400, Pattern));
    ASSERT_TRUE(WritePicture(Drop("small.png"), 20, 20, Pattern));
    ASSERT_TRUE(WritePicture(Drop("Été à la mer.png"), 64, 48, Pattern));
    ASSERT_TRUE(WritePicture(Drop("portrait.jpg"), 300, 400, Pattern, true));
    ASSERT_TRUE(WriteBytes(Drop("giant.png"), PngHeaderOnly(20000, 20000)));
    fs::create_directories(Drop("folder.png"));
    fs::copy_file(Data("dot.png"), Drop("locked.png"));
    ::chmod(Drop("locked.png").c_str(), 0);
    const bool root = ::geteuid() == 0; // reads every file whatever its mode

    struct Case {
        std::string path, line, message, added;
    } cases[] = {
        {Data("empty.png"), "the file is empty", "empty.png is damaged", ""},
        {Data("truncated.png"), "the file is truncated", "truncated.png is damaged", ""},
        {Data("damaged.png"), "cannot be decoded", "damaged.png is damaged", ""},
        {Data("note.png"), "not a picture (PNG, JPEG or WebP)", "note.png is not a picture", ""},
        {Data("dot.png"), "1x1 is too small: at least 32 pixels on the shorter side",
         "dot.png is too small: at least 32 pixels on the shorter side", ""},
        {Drop("small.png"), "20x20 is too small", "small.png is too small", ""},
        {Drop("wide.png"), "1600x400 is too long: at most 3 to 1",
         "wide.png is too long: at most 3 to 1", ""},
        {Drop("giant.png"), "larger than 8192 pixels on a side", "giant.png is too large", ""},
        {Drop("folder.png"), "not a regular file", "folder.png is not a picture", ""},
        {Drop("missing.png"), "the file is missing", "Could not read missing.png", ""},
        {root ? "" : Drop("locked.png"), "the file cannot be read", "Could not read locked.png",
         ""},
        {Drop("Été à la mer.png"), "added as 'my_Été à la mer'", "Added to My pictures",
         "my_Été à la mer"},
        {Drop("Été à la mer.png"), "added as 'my_Été à la mer (2)'", "Added to My pictures",
         "my_Été à la mer (2)"},
        {Drop("portrait.jpg"), "added as 'my_portrait'", "Added to My pictures", "my_portrait"},
    };
    std::vector<std::string> thumbs = Thumbs(), jigsaw = KindPictureNames(1),
                             mosaic = KindPictureNames(3), kept = Kept();
    for (const Case& c : cases) {
        if (c.path.empty()) continue;
        SCOPED_TRACE(c.path);
        Log::Clear();
        Input::DropFile(c.path);
        Frames(1);
        // The decode and the copy run on a worker, while the frames go on.
        content::PictureDrops::Finish(true);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(c.line), std::string::npos) << Log::Lines()[0];
        Object* notice = Find("Notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(notice->GetComponent<Notice>()->label->text.find(c.message), std::string::npos)
            << notice->GetComponent<Notice>()->label->text;
        if (!c.added.empty()) {
            thumbs.push_back("Thumb_" + c.added);
            jigsaw.push_back(c.added);
            mosaic.push_back(c.added);
            kept = Kept();
            ASSERT_NE(content::OwnPictures::Find(c.added), nullptr);
            int fw = 0, fh = 0;
            Texture* picture = content::OwnPictures::Find(c.added);
            EXPECT_LE(picture->width(), content::kPictureWidth);
            EXPECT_LE(picture->height(), content::kPictureHeight);
            EXPECT_TRUE(picture->width() == content::kPictureWidth ||
                        picture->height() == content::kPictureHeight);
            (void)fw, (void)fh;
        }
        EXPECT_EQ(Thumbs(), thumbs);
        EXPECT_EQ(KindPictureNames(1), jigsaw);
        EXPECT_EQ(KindPictureNames(3), mosaic);
        EXPECT_EQ(Kept(), kept);
    }
    EXPECT_EQ(Kept(), (std::vector<std::string>{"portrait.jpg", "Été à la mer (2).png",
                                                "Été à la mer.png"}));
    // The notice goes away on its own.
    Frames(200);
    EXPECT_EQ(Find("Notice"), nullptr);
    ::chmod(Drop("locked.png").c_str(), 0600);
}

// The pictures already in the folder come after the built-in ones, in name order, each on the
// "My pictures" pages six to a page; the pages go round.
TEST_F(OwnPicturesTest, TheFoldersPicturesFollowTheBuiltInOnesInPages) {
    fs::create_directories(dir / "data2/pictures");
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(
            WritePicture((dir / "data2/pictures" / Join({"p", std::to_string(i), ".png"})).string(),
                         40 + i, 40, Pattern));
    ASSERT_TRUE(WriteBytes((dir / "data2/pictures/bad.png").string(), "not a picture"));
    ASSERT_TRUE(WriteBytes((dir / "data2/pictures/notes.txt"), "left alone"));
    Assets::SetDataDir((dir / "data2").string());
    Engine::Reset();
    EventDispatcher::ResetForTests();
    ASSERT_TRUE(Engine::LoadSceneNow("Firstone"));
    Frames(2);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("bad.png' not loaded: not a picture"), std::string::npos);
    std::vector<std::string> want = KindPictureNames(2);
    ASSERT_EQ(want.size(), 13u) << ::testing::PrintToString(want);
    EXPECT_EQ(want[6], "my_p0");
    EXPECT_EQ(want[12], "my_p6");

    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{2}});
    Frames(2);
    auto* pages = Find("MyPictures")->GetComponent<ImagePages>();
    struct Step {
        const char* op;
        int page;
        const char* label;
        int shown;
    } steps[] = {{nullptr, 0, "1 / 3", 6},
                 {"NextPage", 1, "2 / 3", 6},
                 {"NextPage", 2, "3 / 3", 1},
                 {"NextPage", 0, "1 / 3", 6},
                 {"PrevPage", 2, "3 / 3", 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        if (s.op) pages->object()->SendMessage(s.op);
        Frames(1);
        EXPECT_EQ(pages->page, s.page);
        EXPECT_EQ(pages->labelPage->text, s.label);
        int shown = 0;
        for (const std::string& name : Thumbs())
            if (Object* t = Find(name); t && t->activeInHierarchy()) ++shown;
        EXPECT_EQ(shown, s.shown);
        EXPECT_EQ(Find("MyCaption")->activeInHierarchy(), s.page > 0);
    }
}

TEST(OwnPictureNames, NeverNameAFolderOrLeaveItsLetters) {
    struct Case {
        std::string stem, clean;
    } cases[] = {
        {"Sunset", "Sunset"},
        {"Été à la mer", "Été à la mer"},
        {"../../etc/passwd", "______etc_passwd"},
        {"a:b\\c", "a_b_c"},
        {"  ", "picture"},
        {"", "picture"},
        {"line\nbreak\x7f", "line_break_"},
        {std::string(79, 'a') + "\xC3\xA9", std::string(79, 'a')},
        {"caf\xE9", "caf_"},               // Latin-1
        {"\xC0\xAF\xED\xA0\x80", "_____"}, // an overlong slash, a surrogate
        {"\xF0\x9F\x8C\x85 dawn", "\xF0\x9F\x8C\x85 dawn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::OwnPictures::CleanStem(c.stem), c.clean) << c.stem;
}

// A picture's name identifies its file whatever bytes the name holds, and keeps doing so as files
// that clean to the same stem come and go; a save names it exactly.
TEST_F(OwnPicturesTest, APicturesNameIdentifiesItsFileAsOthersComeAndGo) {
    const std::vector<std::string> files = {"a.b.png", "a_b.png", "a\tb.png", "caf\xE9.png",
                                            "a b.png"};
    std::map<std::string, std::string> nameOf; // file -> name, from the step it arrived in
    for (size_t step = 1; step <= files.size(); ++step) {
        SCOPED_TRACE(step);
        const fs::path data = dir / ("step" + std::to_string(step));
        fs::create_directories(data / "pictures");
        for (size_t i = 0; i < step; ++i)
            ASSERT_TRUE(WritePicture((data / "pictures" / files[i]).string(), 64, 48, Pattern));
        // A copy that the app's end cut short is no picture, and is cleaned away.
        ASSERT_TRUE(WriteBytes((data / "pictures" / ".x.png.part").string(), "\x89PNG"));
        Assets::SetDataDir(data.string());
        const std::vector<Texture*>& all = content::OwnPictures::All();
        ASSERT_EQ(all.size(), step);
        EXPECT_FALSE(fs::exists(data / "pictures" / ".x.png.part"));
        std::set<std::string> names;
        for (size_t i = 0; i < step; ++i) {
            const std::string name = content::OwnPictures::NameOf(files[i]);
            ASSERT_TRUE(content::OwnPictures::Find(name)) << name;
            names.insert(name);
            if (nameOf.count(files[i])) {
                EXPECT_EQ(nameOf[files[i]], name) << files[i];
            }
            nameOf[files[i]] = name;
            SavedGame s;
            s.picture = name;
            std::string error;
            const auto again = SavedGame::Parse(s.ToJson(), error);
            EXPECT_TRUE(!again || again->picture == name);
            EXPECT_TRUE(SavedGame::IsPictureName(name)) << name;
            EXPECT_EQ(
                nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict),
                nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                << "valid UTF-8: " << name;
        }
        EXPECT_EQ(names.size(), step) << "no two files share a name";
    }
    EXPECT_EQ(nameOf["a_b.png"], "my_a_b");
    EXPECT_EQ(nameOf["a b.png"], "my_a b");
}

// A dropped picture is copied whole or not at all: no temporary copy is left, and the copy is
// the file dropped, byte for byte.
TEST_F(OwnPicturesTest, ADroppedPictureIsCopiedWholeUnderItsName) {
    ASSERT_TRUE(WritePicture(Drop("caf\xE9.png"), 64, 48, Pattern));
    std::string message;
    Texture* added = content::OwnPictures::Add(Drop("caf\xE9.png"), message);
    ASSERT_TRUE(added) << message;
    EXPECT_EQ(Kept(), std::vector<std::string>{"caf_.png"});
    EXPECT_EQ(added->name, content::OwnPictures::NameOf("caf_.png"));
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(dir / "data/pictures/caf_.png"), bytes(Drop("caf\xE9.png")));
}

namespace {

// The game over a data folder with pictures of the player's own, storage and all.
struct ManagedPicturesTest : OwnPicturesTest {
    void Open(const std::vector<std::string>& files) {
        fs::create_directories(dir / "data3/pictures");
        for (const std::string& f : files)
            ASSERT_TRUE(WritePicture((dir / "data3/pictures" / f).string(), 64, 48, Pattern));
        Assets::SetDataDir((dir / "data3").string());
        Storage::Install(std::make_unique<FileStorage>((dir / "data3").string()));
        Settings::ResetForTests();
        Engine::Reset();
        EventDispatcher::ResetForTests();
        ASSERT_TRUE(Engine::LoadSceneNow("Firstone"));
        Frames(2);
    }
    void TearDown() override {
        Storage::Install(nullptr);
        Settings::ResetForTests();
        OwnPicturesTest::TearDown();
    }
    void Menu(int32_t kind) {
        EventDispatcher::SendEvent(EventName::GameSelect, Args{kind});
        Frames(20);
    }
    static std::vector<std::string> OwnThumbs() {
        std::vector<std::string> own;
        for (const std::string& t : Thumbs())
            if (t.rfind("Thumb_my_", 0) == 0) own.push_back(t);
        return own;
    }
    bool Saved(int32_t kind, const std::string& picture) const {
        return fs::exists(dir / "data3" / SaveFile::NameFor(kind, picture));
    }
    void Save(int32_t kind, const std::string& picture, int64_t played = 0) const {
        SavedGame s;
        s.played = played;
        s.kind = kind;
        s.picture = picture;
        s.piecesX = s.piecesY = 2;
        for (int32_t k = 0; k < 4; ++k)
            s.groups.push_back({false, Vec3(300, 0, 0), {k}});
        if (kind != 3) s.cuts.assign(4, DC_CellDraw{{0, 0, 0, 0}, {false, false, false, false}});
        if (kind == 2) s.nextGroup = 0;
        WriteBytes((dir / "data3" / SaveFile::NameFor(kind, picture)).string(), s.ToJson());
    }
};

} // namespace

// Files put into or taken out of the pictures folder while the game runs show the next time a
// game menu opens; a game under way of a picture that went is set aside, not lost.
TEST_F(ManagedPicturesTest, TheFolderIsLookedAtAgainWhenAGameMenuOpens) {
    Open({"p0.png", "p1.png"});
    Save(1, "my_p1");
    Menu(1);
    EXPECT_EQ(OwnThumbs(), (std::vector<std::string>{"Thumb_my_p0", "Thumb_my_p1"}));
    Texture::FinishPrefetches(); // the thumbnails' decodes read their files first
    fs::remove(dir / "data3/pictures/p1.png");
    ASSERT_TRUE(WritePicture((dir / "data3/pictures/p2.png").string(), 64, 48, Pattern));
    Find("Win_GameMenu")->GetComponent<Win_GameMenu>()->BackMainMenu();
    Frames(20);
    Log::Clear();
    Menu(2);
    EXPECT_EQ(OwnThumbs(), (std::vector<std::string>{"Thumb_my_p0", "Thumb_my_p2"}));
    ASSERT_EQ(Log::Lines().size(), 1u) << ::testing::PrintToString(Log::Lines());
    EXPECT_NE(Log::Lines()[0].find("p1.png' is gone from the folder"), std::string::npos);
    for (int32_t kind : {1, 2, 3}) {
        std::vector<std::string> own;
        for (const std::string& n : KindPictureNames(kind))
            if (n.rfind("my_", 0) == 0) own.push_back(n);
        EXPECT_EQ(own, (std::vector<std::string>{"my_p0", "my_p2"})) << kind;
    }
    EXPECT_TRUE(SaveKeeper::Games().empty());
    EXPECT_TRUE(fs::exists(dir / "data3" / (SaveFile::NameFor(1, "my_p1") + ".damaged")));
}

// Removing one of the player's pictures asks first; then its file, its games under way and its
// records go, and nothing of any other picture.
TEST_F(ManagedPicturesTest, RemovingAPictureAsksFirstAndTakesItsSavesAndRecordsAlong) {
    Open({"p0.png", "p1.png"});
    Save(1, "my_p0");
    Save(3, "my_p0");
    Save(1, "my_p1");
    Settings::Current().records["my_p0"][3] = {10, 9};
    Settings::Current().records["my_p1"][3] = {11, 9};
    Settings::Store();
    Menu(1);
    auto* pages = Find("MyPictures")->GetComponent<ImagePages>();
    pages->NextPage();
    pages->ToggleRemove();
    ASSERT_TRUE(pages->removing);
    EXPECT_EQ(pages->labelCaption->text, "Tap one to remove it");
    for (const char* answer : {"Btn_No", "Btn_Yes"}) { // "Keep", then "Remove"
        Find("Thumb_my_p0")->GetComponent<UIImageItem>()->SelectImage();
        Frames(20);
        ASSERT_TRUE(Find("Win_Confirm")) << "asked first";
        EXPECT_FALSE(Find("Boards") && Find("Boards")->ChildCount() > 0) << "no game starts";
        EXPECT_TRUE(fs::exists(dir / "data3/pictures/p0.png"));
        Find(answer)->GetComponent<Button>()->Invoke();
        Frames(20);
    }
    EXPECT_FALSE(fs::exists(dir / "data3/pictures/p0.png"));
    EXPECT_TRUE(fs::exists(dir / "data3/pictures/p1.png"));
    EXPECT_FALSE(Saved(1, "my_p0"));
    EXPECT_FALSE(Saved(3, "my_p0"));
    EXPECT_TRUE(Saved(1, "my_p1"));
    EXPECT_FALSE(Settings::Current().records.count("my_p0"));
    EXPECT_TRUE(Settings::Current().records.count("my_p1"));
    EXPECT_EQ(OwnThumbs(), std::vector<std::string>{"Thumb_my_p1"});
    EXPECT_EQ(Find("Notice")->GetComponent<Notice>()->label->text, "Removed from My pictures");
    for (int32_t kind : {1, 2, 3})
        for (const std::string& n : KindPictureNames(kind))
            EXPECT_NE(n, "my_p0");
}

// The picture on the board in play is not removed: a notice says why, and nothing changes. Once
// that game is left for the menus (its board paused beneath them), it goes with its save.
TEST_F(ManagedPicturesTest, ThePictureOfTheGameInPlayIsRemovedOnlyOnceThatGameIsLeft) {
    Open({"p0.png"});
    Menu(1);
    EventDispatcher::SendEvent(EventName::BoardStartGame,
                               Args{content::OwnPictures::Find("my_p0")});
    Frames(20);
    ASSERT_TRUE(SaveKeeper::InPlay("my_p0"));
    Log::Clear();
    content::PictureDrops::AskRemove(content::OwnPictures::Find("my_p0"));
    Frames(2);
    EXPECT_FALSE(Find("Win_Confirm"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Find("Notice")->GetComponent<Notice>()->label->text.find("in the game in play"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "data3/pictures/p0.png"));

    // Left for the game menu, as the pause window's exit leaves it.
    Board::paused = true;
    SaveKeeper::KeepInPlay();
    ASSERT_TRUE(Saved(1, "my_p0"));
    content::PictureDrops::AskRemove(content::OwnPictures::Find("my_p0"));
    Frames(20);
    ASSERT_TRUE(Find("Btn_Yes"));
    Find("Btn_Yes")->GetComponent<Button>()->Invoke();
    Frames(20);
    EXPECT_FALSE(fs::exists(dir / "data3/pictures/p0.png"));
    EXPECT_FALSE(Saved(1, "my_p0"));
    // The board left beneath is not written again, when the app closes say.
    Engine::Notify(AppNotice::Closing);
    EXPECT_FALSE(Saved(1, "my_p0"));
    Board::paused = false;
}

// Without the desktop's dialog, Add opens a field: the path is typed (or pasted), erased a letter
// at a time, and Return adds it as a dropped file is added, refusals included.
TEST_F(ManagedPicturesTest, APathTypedInTheFieldIsAddedOrRefused) {
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("TESSERA_FILE_CHOOSER");
    ASSERT_TRUE(WritePicture(Drop("typed.png"), 64, 48, Pattern));
    ASSERT_TRUE(WriteBytes(Drop("words.png"), "not a picture at all"));
    Open({});
    Menu(1);
    const struct {
        std::string typed;
        const char* notice;
    } cases[] = {
        {Join({"'", Drop("words.png"), "'"}), "words.png is not a picture"},
        {Drop("typed.png") + "xy", "Added to My pictures"}, // the two letters erased
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Find("Btn_AddPicture")->GetComponent<Button>()->Invoke();
        Frames(20);
        Object* field = Find("Win_AddPicture");
        ASSERT_TRUE(field);
        Input::TypeText(c.typed);
        Frames(1);
        if (c.typed.back() == 'y') {
            for (int i = 0; i < 2; ++i) {
                Input::PressKey(Key::Backspace);
                Frames(1);
            }
        }
        EXPECT_EQ(field->GetComponent<Win_AddPicture>()->path,
                  c.typed.back() == 'y' ? Drop("typed.png") : c.typed);
        Input::PressKey(Key::Return);
        Frames(20);
        content::PictureDrops::Finish(true); // the decode and the copy run on a worker
        EXPECT_FALSE(Find("Win_AddPicture"));
        ASSERT_TRUE(Find("Notice"));
        EXPECT_NE(Find("Notice")->GetComponent<Notice>()->label->text.find(c.notice),
                  std::string::npos)
            << Find("Notice")->GetComponent<Notice>()->label->text;
    }
    EXPECT_EQ(OwnThumbs(), std::vector<std::string>{"Thumb_my_typed"});
    if (!savedDisplay.empty()) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
}

// The desktop's dialog: a chosen file is added, a cancel changes nothing, and a dialog that cannot
// open leads to the typed field with one log line.
TEST_F(ManagedPicturesTest, TheDesktopsFileDialogAddsCancelsOrGivesWayToTheField) {
    ASSERT_TRUE(WritePicture(Drop("chosen.png"), 64, 48, Pattern));
    Open({});
    Menu(1);
    const struct {
        std::string command;
        bool added, field;
    } cases[] = {
        {"exit 1", false, false},
        {"exit 3", false, true},
        {"printf '%s\\n' '" + Drop("chosen.png") + "'", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ::setenv("TESSERA_FILE_CHOOSER", c.command.c_str(), 1);
        Log::Clear();
        Find("Btn_AddPicture")->GetComponent<Button>()->Invoke();
        // The dialog runs on a thread of its own; the frames go on meanwhile.
        for (int i = 0; i < 5000 && FileChooser::Pending(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(20);
        content::PictureDrops::Finish(true);
        EXPECT_EQ(Log::Lines().size(), c.added || c.field ? 1u : 0u);
        EXPECT_EQ(bool(Find("Win_AddPicture")), c.field);
        EXPECT_EQ(bool(content::OwnPictures::Find("my_chosen")), c.added);
        if (Object* field = Find("Win_AddPicture")) field->GetComponent<Win_AddPicture>()->Cancel();
        Frames(20);
    }
    ::unsetenv("TESSERA_FILE_CHOOSER");
}

// A hundred and two games under way (34 pictures of the player's, three kinds each): "In
// progress" pages them four at a time, newest first, and the oldest resumes.
TEST_F(ManagedPicturesTest, AHundredGamesUnderWayComeInPagesAndTheOldestResumes) {
    std::vector<std::string> files;
    for (int i = 0; i < 34; ++i)
        files.push_back(Join({"p", i < 10 ? "0" : "", std::to_string(i), ".png"}));
    Open(files);
    int64_t played = 1;
    for (const std::string& f : files)
        for (int32_t kind : {1, 2, 3})
            Save(kind, "my_" + f.substr(0, 3), played++);
    UIRoot::Load(Win_InProgress::kWindow, nullptr);
    Frames(20);
    auto* list = Find("Win_InProgress")->GetComponent<Win_InProgress>();
    ASSERT_EQ(list->Count(), 102);
    EXPECT_EQ(list->labelPage->text, "1 / 26");
    EXPECT_EQ(list->rootList->ChildCount(), 4u) << "only the page shown has entries";
    EXPECT_EQ(Find("Game_0")->GetComponent<InProgressEntry>()->labelKind->text,
              "Mosaic  2 \xC3\x97 2   p33");
    list->PrevPage(); // round to the last page
    Frames(2);
    Object* oldest = Find("Game_101");
    ASSERT_TRUE(oldest && oldest->activeInHierarchy());
    EXPECT_EQ(oldest->GetComponent<InProgressEntry>()->labelKind->text,
              "Jigsaw  2 \xC3\x97 2   p00");
    oldest->GetComponent<InProgressEntry>()->resume->Invoke();
    Frames(12);
    EXPECT_EQ(Game::gameID, 1);
    ASSERT_TRUE(Game::image);
    EXPECT_EQ(Game::image->name, "my_p00");
}

// A player may have thousands of pictures: the game menu decodes none of them whole, and of the
// thumbnails only those of the page shown.
TEST_F(OwnPicturesTest, TheGameMenuDecodesOnlyThePageShownAndOnlyThumbnails) {
    fs::create_directories(dir / "data2/pictures");
    for (int i = 0; i < 13; ++i)
        ASSERT_TRUE(WritePicture(
            (dir / "data2/pictures" / Join({"q", std::to_string(10 + i), ".png"})).string(), 64, 48,
            Pattern));
    Assets::SetDataDir((dir / "data2").string());
    Engine::Reset();
    EventDispatcher::ResetForTests();
    ASSERT_TRUE(Engine::LoadSceneNow("Firstone"));
    Frames(2);
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{1}});
    Frames(2);
    auto* pages = Find("MyPictures")->GetComponent<ImagePages>();
    std::vector<UIImageItem*> own;
    for (Object* t : pages->rootOwn->Children())
        own.push_back(t->GetComponent<UIImageItem>());
    ASSERT_EQ(own.size(), 13u);
    // The thumbnails made so far, each kept in its file.
    const auto kept = [&] {
        size_t n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(dir / "data2/thumbs", ec), end; !ec && it != end;
             it.increment(ec))
            n += it->path().extension() == ".thumb";
        return n;
    };
    // Only the page shown holds its thumbnails: turning pages leaves no more textures behind.
    size_t seen = 0;
    int textures = -1;
    for (const char* op : {"", "NextPage", "NextPage", "NextPage", "PrevPage", "PrevPage"}) {
        if (*op) pages->object()->SendMessage(op);
        SCOPED_TRACE(pages->page);
        Frames(1);
        Texture::FinishPrefetches();
        int shown = 0;
        for (UIImageItem* item : own) {
            const bool active = item->object()->activeInHierarchy();
            shown += active;
            EXPECT_FALSE(item->picture->Ready()) << item->picture->name << " is decoded whole";
            if (!active) {
                EXPECT_FALSE(item->image->picture);
                continue;
            }
            ASSERT_TRUE(item->image->picture);
            EXPECT_NE(item->image->picture, item->picture);
            EXPECT_LE(item->image->picture->width(), Thumbnails::kWidth);
        }
        if (seen < 13) {
            seen += size_t(shown);
            EXPECT_EQ(kept(), seen);
        }
        if (pages->page == 1 && textures < 0) textures = Texture::LiveCount();
        if (pages->page == 2) {
            EXPECT_EQ(Texture::LiveCount(), textures);
        }
    }
    EXPECT_EQ(seen, 13u);
    // Chosen, the picture is decoded for its game.
    Texture* chosen = own[7]->picture; // the menu goes as the game starts
    own[7]->SelectImage();
    Frames(2);
    EXPECT_TRUE(chosen->Ready());
}
