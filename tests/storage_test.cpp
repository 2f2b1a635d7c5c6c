// The desktop storage service: files in the data folder, written whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/FileStorage.h"
#include "platform/Log.h"

using namespace tess;
namespace fs = std::filesystem;

namespace {

struct StorageTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("tessera-storage-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Log::Clear();
    }
    void TearDown() override { fs::remove_all(root); }
};

} // namespace

TEST_F(StorageTest, MakesItsFolderOnTheFirstWriteAndReadsBackWhatItWrote) {
    FileStorage storage((root / "data" / "tessera").string());
    EXPECT_FALSE(storage.Read("save.json")) << "nothing is there yet";
    EXPECT_FALSE(fs::exists(root / "data")) << "reading makes no folder";
    EXPECT_TRUE(storage.Remove("save.json")) << "removing what is not there is no fault";

    ASSERT_TRUE(storage.Write("save.json", std::string("first\0bytes", 11)));
    EXPECT_EQ(storage.Read("save.json"), std::string("first\0bytes", 11));
    ASSERT_TRUE(storage.Write("save.json", "second"));
    EXPECT_EQ(storage.Read("save.json"), "second");
    EXPECT_FALSE(fs::exists(root / "data" / "tessera" / "save.json.tmp"));

    ASSERT_TRUE(storage.SetAside("save.json", "second"));
    EXPECT_FALSE(storage.Read("save.json"));
    EXPECT_EQ(storage.Read("save.json.damaged"), "second");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StorageTest, RefusesNamesThatCouldLeaveItsFolder) {
    FileStorage storage((root / "d").string());
    for (const char* name : {"../escape.json", "a/b.json", "", ".hidden", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        Log::Clear();
        EXPECT_FALSE(storage.Write(name, "x"));
        EXPECT_FALSE(storage.Read(name));
        EXPECT_EQ(Log::Lines().size(), 2u);
    }
    EXPECT_FALSE(fs::exists(root / "escape.json"));
}

TEST_F(StorageTest, AWriteThatCannotFinishKeepsTheLastGoodFile) {
    FileStorage storage((root / "d").string());
    ASSERT_TRUE(storage.Write("save.json", std::string(500, 'a')));

    // A child process dies in the middle of writing a bigger file: the system stops it when the
    // file passes the size limit, as a crash or a full disk would.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        FileStorage inChild((root / "d").string());
        inChild.Write("save.json", std::string(5000, 'b'));
        ::_exit(3); // reached only if the write did not die (it fails once the signal is ignored)
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 3);

    EXPECT_TRUE(storage.Read("save.json") == std::string(500, 'a'))
        << "the old file is lost or cut short";
    // The next write goes through over whatever the dead one left behind.
    ASSERT_TRUE(storage.Write("save.json", "after"));
    EXPECT_EQ(storage.Read("save.json"), "after");
}

TEST_F(StorageTest, AFolderThatCannotBeMadeGivesOneLinePerCauseAndFalse) {
    fs::create_directories(root);
    std::ofstream(root / "file") << "in the way";
    FileStorage storage((root / "file" / "data").string());
    EXPECT_TRUE(storage.Trouble().empty());
    for (int move = 0; move < 50; ++move) {
        EXPECT_FALSE(storage.Write("save.json", "x"));
        EXPECT_FALSE(storage.Write("settings.json", "y"));
    }
    EXPECT_EQ(Log::Lines().size(), 1u) << "once, not once per move or per file";
    EXPECT_EQ(storage.Trouble(), "the data folder cannot be made");
    const int serial = storage.Serial();

    // Mended, it saves again; broken again, it says so again.
    fs::remove(root / "file");
    EXPECT_TRUE(storage.Write("save.json", "x"));
    EXPECT_TRUE(storage.Trouble().empty());
    fs::remove_all(root / "file");
    std::ofstream(root / "file") << "in the way";
    EXPECT_FALSE(storage.Write("save.json", "x"));
    EXPECT_EQ(Log::Lines().size(), 2u);
    EXPECT_GT(storage.Serial(), serial);
}

// One process writes a data folder at a time. The second one reads what is there, writes
// nothing, and says so once; when the first has gone, the folder is free again.
TEST_F(StorageTest, ASecondClaimOnAFolderOnlyReads) {
    const std::string dir = (root / "d").string();
    auto first = std::make_unique<FileStorage>(dir);
    ASSERT_TRUE(first->Claim());
    ASSERT_TRUE(first->Write("save.json", "mine"));
    EXPECT_TRUE(Log::Lines().empty());

    FileStorage second(dir);
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(second.ReadOnly());
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0],
              "Storage: the data folder '" + dir + "' is in use by another Tessera (process " +
                  std::to_string(::getpid()) + "); this one plays on without saving");
    EXPECT_EQ(second.Trouble(), "another Tessera has the data folder");
    EXPECT_EQ(second.Read("save.json"), "mine");
    EXPECT_FALSE(second.Write("save.json", "theirs"));
    EXPECT_FALSE(second.SetAside("save.json", "theirs"));
    EXPECT_FALSE(second.Remove("save.json"));
    EXPECT_EQ(first->Read("save.json"), "mine");
    EXPECT_FALSE(fs::exists(root / "d" / "save.json.damaged"));
    EXPECT_EQ(Log::Lines().size(), 1u);

    first.reset();
    FileStorage third(dir);
    EXPECT_TRUE(third.Claim());
    EXPECT_TRUE(third.Write("save.json", "next"));
}

// What an attacker or an accident may leave under the names the game uses: each read gives one
// line and nothing (never a hang, never a read without end), and the next write puts a regular file
// in its place without touching anything the name pointed to.
TEST_F(StorageTest, OnlyRegularFilesOfASaneSizeAreReadAndWritesNeverGoThroughWhatIsThere) {
    const fs::path dir = root / "d";
    const fs::path victim = root / "victim.txt";
    const struct {
        const char* what;
        const char* name; // what is planted
        std::function<void(const fs::path&)> plant;
        bool readLogs; // reading save.json gives one line
    } cases[] = {
        {"a FIFO as the file", "save.json",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
        {"a link to an endless device", "save.json",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
        {"a folder as the file", "save.json", [](const fs::path& p) { fs::create_directory(p); },
         true},
        {"a file too large", "save.json",
         [](const fs::path& p) {
             std::ofstream(p) << "{";
             fs::resize_file(p, FileStorage::kMaxFileBytes + 1);
         },
         true},
        {"a FIFO as the temporary file", "save.json.tmp",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
        {"a link as the temporary file", "save.json.tmp",
         [&](const fs::path& p) { fs::create_symlink(victim, p); }, false},
        {"a dangling link as the temporary file", "save.json.tmp",
         [&](const fs::path& p) { fs::create_symlink(root / "nowhere", p); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(dir);
        std::ofstream(victim) << "keep me";
        c.plant(dir / c.name);
        FileStorage storage(dir.string());
        Log::Clear();
        EXPECT_FALSE(storage.Read("save.json"));
        EXPECT_EQ(Log::Lines().size(), c.readLogs ? 1u : 0u);
        const bool isFolder = fs::is_directory(dir / "save.json");
        EXPECT_NE(storage.Write("save.json", "new"), isFolder) << "a folder is not replaced";
        if (!isFolder) {
            EXPECT_EQ(storage.Read("save.json"), "new");
        }
        std::ifstream kept(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
        EXPECT_FALSE(fs::exists(root / "nowhere"));
    }
}
