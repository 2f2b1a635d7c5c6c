// Asset files a build starts without and brings when a game needs them: asked for once, waited
// for, and gone without (one log line) when they cannot be had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AssetFetch.h"
#include "platform/Assets.h"
#include "platform/Log.h"

namespace tess::testing {
namespace {

// The files FakeFetcher agreed to bring, in the order asked. It is a plain function with no state
// of its own, so this list and g_serves are global and SetUp resets them.
std::vector<std::string> g_asked;
bool g_serves = true;

// True means only that the request was taken. No file comes by itself: the test reports the
// progress and the end through AssetFetch.
bool FakeFetcher(const std::string& relative, const std::string&) {
    if (!g_serves) return false;
    g_asked.push_back(relative);
    return true;
}

// Counts lines, not occurrences: find's result becomes 0 or 1 for each line.
int LinesWith(const std::string& part) {
    int n = 0;
    for (const std::string& line : Log::Lines())
        n += line.find(part) != std::string::npos;
    return n;
}

struct AssetFetchTest : ::testing::Test {
    std::filesystem::path dir;
    std::string oldDir;
    void SetUp() override {
        oldDir = Assets::Dir();
        // The process id keeps test programs running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("tessera-fetch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "pictures");
        std::ofstream(dir / "pictures" / "here.jpg") << "x";
        Assets::SetDir(dir.string());
        // Drops what earlier tests left, as a fetcher or a finished fetch would change the answers
        // of the next.
        AssetFetch::Reset();
        g_asked.clear();
        g_serves = true;
        Log::Clear();
    }
    void TearDown() override {
        AssetFetch::Reset();
        Assets::SetDir(oldDir);
        std::filesystem::remove_all(dir);
    }
    // Makes the parent folder first, since SetUp creates only pictures/ and the fetched file lies
    // in pictures/large/.
    void Arrive(const std::string& relative) {
        std::filesystem::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative) << "bytes";
    }
};

TEST_F(AssetFetchTest, WithoutAFetcherTheFolderIsAllThereIs) {
    EXPECT_EQ(AssetFetch::Want("pictures/here.jpg"), AssetFetch::State::Here);
    EXPECT_EQ(AssetFetch::Want("pictures/large/gone.jpg"), AssetFetch::State::Absent);
    EXPECT_EQ(LinesWith("could not be fetched"), 0);
}

// Each way a fetch can end, and what a later ask answers.
TEST_F(AssetFetchTest, AFetchIsAskedForOnceAndEndsHereOrAbsentWithOneLine) {
    struct Case {
        const char* what;
        bool ok;      // what the fetcher reports
        bool arrives; // whether the file is really there then
        AssetFetch::State end;
        int lines;
    } cases[] = {
        {"it comes", true, true, AssetFetch::State::Here, 0},
        {"the server says no", false, false, AssetFetch::State::Absent, 1},
        {"reported but not there", true, false, AssetFetch::State::Absent, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same file name, so each needs a folder without that file and a fresh
        // fetch state.
        SetUp();
        AssetFetch::SetFetcher(FakeFetcher);
        const std::string file = "pictures/large/lake.jpg";
        // The first Want starts the fetch and the second finds it running, so g_asked gets one
        // entry.
        EXPECT_EQ(AssetFetch::Want(file), AssetFetch::State::Fetching);
        EXPECT_EQ(AssetFetch::Want(file), AssetFetch::State::Fetching);
        EXPECT_LT(AssetFetch::Progress(file), 0) << "its size is not known yet";
        AssetFetch::Progressed(file, 0.4f);
        EXPECT_FLOAT_EQ(AssetFetch::Progress(file), 0.4f);
        // The file is put there before the end is reported, because success counts only when the
        // file is found: reported without one, it ends as Absent.
        if (c.arrives) Arrive(file);
        AssetFetch::Finished(file, c.ok, "the server answered 404");
        EXPECT_EQ(AssetFetch::Want(file), c.end);
        EXPECT_EQ(AssetFetch::Want(file), c.end);
        EXPECT_EQ(g_asked.size(), 1u) << "asked for once, also after it ended";
        EXPECT_EQ(LinesWith("could not be fetched"), c.lines);
        if (c.lines) {
            EXPECT_EQ(LinesWith(file), 1);
        }
        // A late or doubled report changes nothing.
        AssetFetch::Finished(file, !c.ok, "again");
        EXPECT_EQ(AssetFetch::Want(file), c.end);
        TearDown();
    }
}

TEST_F(AssetFetchTest, AFileTheFetcherDoesNotServeIsAbsentAtOnceAndSilently) {
    g_serves = false;
    AssetFetch::SetFetcher(FakeFetcher);
    EXPECT_EQ(AssetFetch::Want("pictures/large/logic.jpg"), AssetFetch::State::Absent);
    // A file already in the folder is Here even though the fetcher declines.
    EXPECT_EQ(AssetFetch::Want("pictures/here.jpg"), AssetFetch::State::Here);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_EQ(LinesWith("could not be fetched"), 0);
}

} // namespace
} // namespace tess::testing
