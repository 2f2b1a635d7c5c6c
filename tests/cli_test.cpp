// The real program, run as a player or a test script would run it, with the inputs that must give
// one clear line and an exit status instead of a crash.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

// Handed to the spawned program, so changes a test makes with `setenv` reach it.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// `status` stays -1 when the program could not be started or was ended by a signal; `signalled`
// tells the second case from the first.
struct Outcome {
    bool signalled = false;
    int status = -1;
    std::vector<std::string> errLines;
};

// Reads bytes unchanged, which matters for fonts and for text that is not UTF-8. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs the program with stdout to outPath and stderr collected line by line.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir,
                   const std::string& outPath = "/dev/null") {
    // A file rather than a pipe: the parent can simply wait, with no pipe buffer that might fill
    // up and stall the program.
    const std::string errPath = (dir / "stderr.txt").string();
    std::vector<std::string> all{TESSERA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is empty, so the program cannot wait for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    Outcome out;
    // The error comes back as the return value, 0 meaning started. The path is used as given,
    // without a search through PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return out;
    int raw = 0;
    waitpid(pid, &raw, 0);
    out.signalled = WIFSIGNALED(raw);
    // The exit status may be read only after a normal exit.
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream err(ReadAll(errPath));
    for (std::string line; std::getline(err, line);)
        out.errLines.push_back(line);
    return out;
}

// A copy of the assets whose regular font is cut short: it opens as nothing SDL_ttf can use.
void DamagedFontAssets(const fs::path& at) {
    const fs::path shipped = fs::path(TESSERA_SOURCE_ASSETS);
    fs::create_directories(at / "fonts");
    // The pictures are only read, so a link saves copying them.
    fs::create_directory_symlink(shipped / "pictures", at / "pictures");
    std::string font = ReadAll(shipped / "fonts" / "DejaVuSans.ttf");
    // Only the first 3000 bytes are kept, while the bold font is copied whole, so any complaint
    // about a font comes from the regular one.
    font.resize(3000);
    std::ofstream(at / "fonts" / "DejaVuSans.ttf", std::ios::binary) << font;
    fs::copy_file(shipped / "fonts" / "DejaVuSans-Bold.ttf", at / "fonts" / "DejaVuSans-Bold.ttf");
}

// Holds the data folder's lock as a running game would, until released.
int g_heldLock = -1;
// The lock belongs to this open of the file, so the program, opening the file by itself, finds it
// taken. O_CLOEXEC keeps the descriptor out of the spawned program, where a copy would hold the
// lock on after the release here. The process number is written into the file as a line of text. A
// failing ASSERT leaves only this helper, not the test.
void HoldDataFolder(const fs::path& data) {
    fs::create_directories(data);
    g_heldLock = ::open((data / "tessera.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(g_heldLock, 0);
    ASSERT_EQ(::flock(g_heldLock, LOCK_EX | LOCK_NB), 0);
    const std::string pid = std::to_string(::getpid()) + "\n";
    ASSERT_EQ(::write(g_heldLock, pid.data(), pid.size()), ssize_t(pid.size()));
}
// Closing the only descriptor drops the lock. Setting it back to -1 makes a second call do
// nothing.
void ReleaseDataFolder() {
    if (g_heldLock >= 0) ::close(g_heldLock);
    g_heldLock = -1;
}

// One run of the program and what must come of it. `name` becomes both the test's name and part of
// its folder's name, so it has to be unique and made of letters and digits.
struct BadInput {
    const char* name;
    // "{dir}" stands for the case's own folder, "{script}" for its scenario file.
    std::vector<std::string> args;
    const char* script; // written to {dir}/s.txt; nullptr: none
    int status;
    // One line of stderr that starts with this; "" when only the log and the dump are checked.
    const char* line;
    // Runs before the scenario is written and the program started.
    std::function<void(const fs::path& dir)> prepare = {};
    // Runs after the common checks, while the case's folder still exists.
    std::function<void(const fs::path& dir, const Outcome&)> check = {};
    const char* stdoutPath = "/dev/null";
    bool needsSystemFont = false; // the fallback of a damaged font
};

// GoogleTest finds this by its name and uses it to print the parameter; otherwise it would show
// the raw bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// Parsing throws on a missing or cut file, and also on bytes that are not valid UTF-8.
json Dump(const fs::path& dir) {
    return json::parse(ReadAll(dir / "d.json"));
}

// Counts lines, not occurrences: a line holding the text twice adds 1.
size_t CountLinesWith(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& l : lines)
        n += l.find(part) != std::string::npos;
    return n;
}

const std::string kReplacement = "\xef\xbf\xbd"; // U+FFFD in UTF-8

// Three exit statuses recur. A scenario command that fails gives 1 and a line starting with the
// script's path and line number, counted from 1: with "frames 1" first, a failing `load` is
// reported at 2. Arguments or files refused give 2 and a line starting with "tessera:". Trouble
// the program can play on through gives 0.
const BadInput kBadInputs[] = {
    {"LoadWithoutWindowRoot",
     {"--script", "{script}"},
     "frames 1\nload Win_MainMenu\nframes 1\n",
     1,
     "{script}:2: load: no window root (UIRoot) in the loaded scenes"},
    {"ScriptIsAFolder",
     {"--script", "{dir}"},
     nullptr,
     2,
     "tessera: the scenario '{dir}' is not a regular file"},
    {"ScriptIsProcessMemory",
     {"--script", "/proc/self/mem"},
     nullptr,
     2,
     "tessera: cannot read the scenario '/proc/self/mem': "},
    {"ScriptIsEndless",
     {"--script", "/dev/zero"},
     nullptr,
     2,
     "tessera: the scenario '/dev/zero' is not a regular file"},
    {"ScriptTooBig",
     {"--script", "{dir}/big.txt"},
     nullptr,
     2,
     "tessera: the scenario '{dir}/big.txt' is larger than 16 MB",
     [](const fs::path& dir) {
         // Grows the file to 16 * 1048576 + 1 = 16777217 bytes, one past the limit. Its first line
         // is a valid command, so the size is the only thing to refuse.
         std::ofstream(dir / "big.txt") << "frames 1\n";
         fs::resize_file(dir / "big.txt", (16u << 20) + 1);
     }},
    {"AssetsThatAreNotThere",
     {"--assets", "{dir}/nowhere", "--script", "{script}"},
     "frames 1\n",
     2,
     "tessera: the assets folder '{dir}/nowhere' holds no pictures folder",
     nullptr,
     [](const fs::path&, const Outcome& o) { EXPECT_EQ(o.errLines.size(), 1u); }},
    // Another Tessera (here the test itself) holds the data folder: this one plays a whole game
    // and keeps nothing, after one line and a notice on screen.
    {"DataFolderInUse",
     {"--script", "{script}"},
     "frames 2\nclick Btn_Play\nframes 3\ndump {dir}/d.json\nclick Btn_Jigsaw\nframes 3\n"
     "click Thumb_jigsaw_forest\nwait 1\nsolve\nwait 1\nquit\n",
     0,
     "Storage: the data folder '{dir}/data' is in use by another Tessera (process ",
     [](const fs::path& dir) { HoldDataFolder(dir / "data"); },
     [](const fs::path& dir, const Outcome& o) {
         // The lock had to last for the whole run, which has ended by now.
         ReleaseDataFolder();
         const std::string dump = ReadAll(dir / "d.json");
         EXPECT_NE(dump.find("Progress is not being saved: another Tessera has the data folder"),
                   std::string::npos);
         // One line for the whole game, not one for each attempt to save.
         EXPECT_EQ(CountLinesWith(o.errLines, "Storage"), 1u);
         std::vector<std::string> kept;
         for (const auto& entry : fs::directory_iterator(dir / "data"))
             kept.push_back(entry.path().filename().string());
         // The lock file was made by the test, so the program has added nothing to the folder,
         // even after a solved game.
         EXPECT_EQ(kept, std::vector<std::string>{"tessera.lock"});
     }},
    {"ScriptMissing",
     {"--script", "{dir}/none.txt"},
     nullptr,
     2,
     "tessera: cannot open the scenario '{dir}/none.txt': No such file or directory"},
    {"ScreenshotOnFullDisk",
     {"--script", "{script}"},
     "frames 1\nscreenshot /dev/full\n",
     1,
     "{script}:2: cannot write the screenshot '/dev/full'"},
    {"DumpOnFullDisk",
     {"--script", "{script}"},
     "dump /dev/full\n",
     1,
     "{script}:1: cannot write the dump to '/dev/full'"},
    {"LogOnFullDisk",
     {"--script", "{script}", "--log", "/dev/full"},
     "frames 1\n",
     2,
     "tessera: cannot write the log file '/dev/full': "},
    {"LogIsTheScenario",
     {"--script", "{script}", "--log", "{dir}/./s.txt"},
     "frames 1\n",
     2,
     "tessera: the log file '{dir}/./s.txt' is the scenario itself",
     nullptr,
     [](const fs::path& dir, const Outcome&) { EXPECT_EQ(ReadAll(dir / "s.txt"), "frames 1\n"); }},
    {"HelpOnFullDisk",
     {"--help"},
     nullptr,
     2,
     "tessera: cannot write to the standard output",
     nullptr,
     nullptr,
     "/dev/full"},
    {"LoadOfANameThatIsNotUtf8",
     {"--script", "{script}"},
     "frames 2\nclick Btn_Play\nframes 2\nload Bad\xffName\ndump {dir}/d.json\n",
     1,
     "{script}:4: load: no window template named 'Bad\xffName'",
     nullptr,
     [](const fs::path& dir, const Outcome& o) {
         // On stderr the odd byte comes through unchanged. The escape ends at 'N' because that is
         // no hex digit; a name going on with a letter from A to F would be read as part of it.
         EXPECT_EQ(CountLinesWith(o.errLines, "Root: Не найден объект для добавления: Bad\xffName"),
                   1u);
         EXPECT_FALSE(fs::exists(dir / "d.json")) << "the run stops at the failing line";
     }},
    // The damaged font makes sure that a log line names the folder.
    {"AssetsFolderThatIsNotUtf8",
     {"--assets", "{dir}/x\xfey", "--script", "{script}"},
     "dump {dir}/d.json\n",
     0,
     "",
     [](const fs::path& dir) { DamagedFontAssets(dir / "x\xfey"); },
     [](const fs::path& dir, const Outcome&) {
         // Loading the dump is itself a check, since a raw 0xfe in it would make the parser throw.
         // The log must show U+FFFD in that byte's place.
         json d = Dump(dir);
         size_t named = 0;
         for (const std::string line : d["log"])
             named += line.find("/x" + kReplacement + "y/fonts/") != std::string::npos;
         EXPECT_EQ(named, 1u) << d["log"].dump();
     },
     "/dev/null",
     true},
    {"StaticsBeforeTheirComponents",
     {"--script", "{script}"},
     "dump {dir}/d.json\n",
     0,
     "",
     nullptr,
     [](const fs::path& dir, const Outcome&) {
         // The dump is the first command, with no `frames` before it, so the statics must show
         // their starting values: zeros and nulls instead of a failure.
         json d = Dump(dir);
         ASSERT_EQ(d["scenes"][0]["name"], "Start");
         EXPECT_EQ(d["statics"]["Game"], (json{{"gameID", 0},
                                               {"image", nullptr},
                                               {"piecesX", 0},
                                               {"piecesY", 0},
                                               {"AdCounter", 0}}));
         EXPECT_EQ(d["statics"]["Content"], (json{{"currentGame", nullptr}}));
         EXPECT_EQ(d["statics"]["UIRoot"]["size"], 0.0);
         // The count of keys catches a field dropped from the dump or added to it.
         EXPECT_EQ(d["statics"]["UIRoot"].size(), 5u);
     }},
    {"DamagedFont",
     {"--assets", "{dir}/assets", "--script", "{script}"},
     "frames 2\nclick Btn_Play\nframes 3\ndump {dir}/d.json\n",
     0,
     "Font '{dir}/assets/fonts/DejaVuSans.ttf' cannot be used (",
     [](const fs::path& dir) { DamagedFontAssets(dir / "assets"); },
     [](const fs::path&, const Outcome& o) {
         // The font is reported once, though text is drawn over several frames and two scenes, and
         // the fallback leaves no complaints about text.
         EXPECT_EQ(CountLinesWith(o.errLines, "Font"), 1u);
         EXPECT_EQ(CountLinesWith(o.errLines, "Text"), 0u);
     },
     "/dev/null",
     true},
};

// Replaces each key until none is left, searching from the start again after every replacement. A
// value must therefore not contain its own key, or the loop would not end.
std::string Fill(std::string s, const fs::path& dir) {
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"{script}", (dir / "s.txt").string()},
          {"{dir}", dir.string()}})
        for (size_t at; (at = s.find(key)) != std::string::npos;)
            s.replace(at, key.size(), value);
    return s;
}

// The process number keeps test programs running side by side apart, and the case's name keeps the
// cases apart. Leftovers from an earlier process with the same number are cleared first.
struct BadInputTest : ::testing::TestWithParam<BadInput> {
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessera-cli-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(BadInputTest, OneClearLineAndTheExitStatusNeverACrash) {
    const BadInput& c = GetParam();
    // Checked before anything is prepared: without the system font there is nothing to fall back
    // on, and the expected output would differ.
    if (c.needsSystemFont && !fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "no system copy of DejaVu Sans";
    if (c.prepare) c.prepare(dir);
    // Written as binary so that bytes such as 0xff arrive unchanged. `script` may be null, in
    // which case no file is made.
    if (c.script) std::ofstream(dir / "s.txt", std::ios::binary) << Fill(c.script, dir);
    // Never the player's own data folder.
    std::vector<std::string> args{"--headless", "--seed", "3", "--data", (dir / "data").string()};
    for (const std::string& a : c.args)
        args.push_back(Fill(a, dir));
    const Outcome o = RunProgram(args, dir, c.stdoutPath);

    std::string all;
    for (const std::string& l : o.errLines)
        all += l + "\n";
    // Fatal, unlike the checks below: after a crash, the case's own check would be reading files
    // that may not be there.
    ASSERT_FALSE(o.signalled) << all;
    EXPECT_EQ(o.status, c.status) << all;
    // The exit status alone is not enough: a sanitizer may print a "runtime error" and let the
    // program run on to a normal exit.
    EXPECT_EQ(CountLinesWith(o.errLines, "terminate called"), 0u) << all;
    EXPECT_EQ(CountLinesWith(o.errLines, "Sanitizer"), 0u) << all;
    EXPECT_EQ(CountLinesWith(o.errLines, "runtime error"), 0u) << all;
    // An empty `line` skips this search. Otherwise exactly one line must begin with the text; a
    // match further inside a line does not count.
    if (*c.line) {
        const std::string want = Fill(c.line, dir);
        size_t found = 0;
        for (const std::string& l : o.errLines)
            found += l.rfind(want, 0) == 0;
        EXPECT_EQ(found, 1u) << "wanted one line starting '" << want << "' in:\n" << all;
    }
    if (c.check) c.check(dir, o);
}

INSTANTIATE_TEST_SUITE_P(Cli, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A scripted run without --data starts as a new player: a game it starts (which remembers its
// piece count) changes neither the next scripted run nor the player's own data folder.
TEST(Cli, ScriptedRunsWithoutDataLeaveThePlayersFolderAlone) {
    const fs::path dir =
        fs::temp_directory_path() / ("tessera-cli-home-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    // Copied into strings, because changing the environment may invalidate what `getenv` returned.
    // `oldXdg` is used later only to tell whether the variable was set.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string keptXdg = oldXdg ? oldXdg : "";
    // With XDG_DATA_HOME gone, anything written under the user's home lands in the empty folder
    // made here.
    setenv("HOME", (dir / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    std::ofstream(dir / "s.txt") << "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\n"
                                    "frames 3\nclick Btn_Plus\nclick Thumb_jigsaw_forest\n"
                                    "wait 1\ndump "
                                 << (dir / "d.json").string() << "\n";
    std::vector<int> pieces;
    // Both runs press Btn_Plus once. Had the first run's piece count been kept, the second would
    // step on from it instead of from the default, and the two numbers could differ.
    for (int run = 0; run < 2; ++run) {
        const Outcome o =
            RunProgram({"--headless", "--seed", "3", "--script", (dir / "s.txt").string()}, dir);
        EXPECT_EQ(o.status, 0);
        pieces.push_back(
            json::parse(ReadAll(dir / "d.json"))["statics"]["Game"]["piecesX"].get<int>());
    }
    // Put back before the expectations, since other tests in this process spawn programs with the
    // same environment.
    setenv("HOME", oldHome.c_str(), 1);
    if (oldXdg) setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    EXPECT_EQ(pieces, (std::vector<int>{3, 3}));
    EXPECT_TRUE(fs::is_empty(dir / "home"));
    fs::remove_all(dir);
}

} // namespace
