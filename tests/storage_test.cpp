// The desktop storage service: files in the data folder, written whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

TEST_F(StorageTest, AFolderThatCannotBeMadeGivesOneLineAndFalse) {
    fs::create_directories(root);
    std::ofstream(root / "file") << "in the way";
    FileStorage storage((root / "file" / "data").string());
    EXPECT_FALSE(storage.Write("save.json", "x"));
    EXPECT_EQ(Log::Lines().size(), 1u);
}
