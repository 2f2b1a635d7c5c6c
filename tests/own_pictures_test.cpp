#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/OwnPictures.h"
#include "content/Pictures.h"
#include "content/Registry.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/GameType.h"
#include "picture_files.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "ui/screens/ImagePages.h"
#include "ui/screens/Notice.h"
#include "ui/screens/UIImageItem.h"
#include "util/Thumbnails.h"

using namespace tess;
namespace fs = std::filesystem;

namespace {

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
    ASSERT_TRUE(WritePicture(Drop("wide.png"), 8000, 20, Pattern));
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
        {Data("note.png"), "not a picture (PNG or JPEG)", "note.png is not a PNG or JPEG picture",
         ""},
        {Data("dot.png"), "1x1 is too small for a puzzle", "too small or too narrow", ""},
        {Drop("wide.png"), "8000x20 is too narrow for a puzzle", "too small or too narrow", ""},
        {Drop("giant.png"), "larger than 8192 pixels on a side", "giant.png is too large", ""},
        {Drop("folder.png"), "not a regular file", "folder.png is not a PNG or JPEG picture", ""},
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
            WritePicture((dir / "data2/pictures" / ("p" + std::to_string(i) + ".png")).string(),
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::OwnPictures::CleanStem(c.stem), c.clean) << c.stem;
}

// A player may have thousands of pictures: the game menu decodes none of them whole, and of the
// thumbnails only those of the page shown.
TEST_F(OwnPicturesTest, TheGameMenuDecodesOnlyThePageShownAndOnlyThumbnails) {
    fs::create_directories(dir / "data2/pictures");
    for (int i = 0; i < 13; ++i)
        ASSERT_TRUE(WritePicture(
            (dir / "data2/pictures" / ("q" + std::to_string(10 + i) + ".png")).string(), 64, 48,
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
