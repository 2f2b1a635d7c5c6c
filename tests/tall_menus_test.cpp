// The menus at the screen shapes players hold them in: every control big enough for a finger and
// every text big enough to read, at the screen's density, read from the scene dump of the game
// itself; and a turn of the screen that changes the layout and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// About 7 mm and 2 mm: 44 and 12 pixels at 160 dpi, the density assumed where none is known.
double MinControl(double dpi) {
    return 44 * (dpi > 0 ? dpi : 160) / 160;
}
double MinText(double dpi) {
    return 12 * (dpi > 0 ? dpi : 160) / 160;
}

struct Scratch {
    fs::path dir;
    explicit Scratch(const std::string& name) {
        dir =
            fs::temp_directory_path() / ("tessera-tall-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "pictures");
        // One picture of the player's own, so the game menu has its "My pictures" pages.
        fs::copy_file(fs::path(TESSERA_SOURCE_ASSETS) / "pictures" / "jigsaw_lake.png",
                      dir / "data" / "pictures" / "own.png");
    }
    ~Scratch() { fs::remove_all(dir); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Runs the game headless on the scenario; "@" in it stands for the scratch folder.
    void Run(const std::string& screen, const std::string& dpi, std::string script) const {
        for (size_t at; (at = script.find('@')) != std::string::npos;)
            script.replace(at, 1, dir.string());
        std::ofstream(dir / "s.txt") << script;
        const std::string cmd =
            std::string("'") + TESSERA_BINARY + "' --headless --seed 7 --screen " + screen +
            " --dpi " + dpi + " --data '" + (dir / "data").string() + "' --script '" +
            (dir / "s.txt").string() + "' 2>'" + (dir / "log.txt").string() + "'";
        const int raw = std::system(cmd.c_str());
        std::stringstream log;
        log << std::ifstream(dir / "log.txt").rdbuf();
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log.str();
    }
    json Dump(const std::string& name) const {
        std::ifstream f(dir / (name + ".json"));
        return json::parse(f);
    }
};

// The object at path in a dump, or null.
const json* Find(const json& dump, const std::string& path) {
    std::vector<const json*> stack;
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"])
            stack.push_back(&o);
    while (!stack.empty()) {
        const json* o = stack.back();
        stack.pop_back();
        const std::string p = (*o)["path"];
        if (p == path) return o;
        if (path.compare(0, p.size() + 1, p + "/") == 0)
            for (const json& c : (*o)["children"])
                stack.push_back(&c);
    }
    return nullptr;
}

// The product of the scales from the scene's root down to the object: canvas units to pixels.
double PixelScale(const json& dump, const std::string& path) {
    double scale = 1;
    for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
        const json* o = Find(dump, path.substr(0, end));
        if (o) scale *= (*o)["scale"][0].get<double>();
        if (end == std::string::npos) break;
    }
    return scale;
}

const json* ComponentOf(const json& o, const std::string& type) {
    for (const json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// Every shown control under the window at least minControl pixels on its shorter side, every
// shown text at least minText pixels high; each shortfall is one failure naming the node.
void ExpectFingerSized(const json& dump, const std::string& window, double minControl,
                       double minText, bool hasControls = true) {
    const json* root = Find(dump, window);
    ASSERT_NE(root, nullptr) << window << " is not open";
    ASSERT_TRUE((*root)["activeInHierarchy"].get<bool>()) << window << " is not shown";
    int controls = 0, texts = 0;
    std::vector<std::pair<const json*, double>> stack{
        {root, PixelScale(dump, window) / (*root)["scale"][0].get<double>()}};
    while (!stack.empty()) {
        auto [o, above] = stack.back();
        stack.pop_back();
        if (!(*o)["activeInHierarchy"].get<bool>()) continue;
        const double scale = above * (*o)["scale"][0].get<double>();
        const std::string path = (*o)["path"];
        if (ComponentOf(*o, "Button")) {
            const json& r = (*o)["screenRect"];
            const double shorter = std::min(r[2].get<double>(), r[3].get<double>());
            EXPECT_GE(shorter, minControl - 0.5) << path << " is " << r[2] << " x " << r[3];
            ++controls;
        }
        if (const json* label = ComponentOf(*o, "Label");
            label && !(*label)["text"].get<std::string>().empty()) {
            const double px = (*label)["fontSize"].get<double>() * scale;
            EXPECT_GE(px, minText - 0.05)
                << path << " (\"" << (*label)["text"] << "\") is " << px << " px";
            ++texts;
        }
        for (const json& c : (*o)["children"])
            stack.push_back({&c, scale});
    }
    EXPECT_EQ(controls > 0, hasControls) << window;
    EXPECT_GT(texts, 0) << window;
}

// Every window a player meets around play, in the order a scenario walks them.
const char* const kWalk = R"(frames 2
wait 0.5
dump @/start.json
click Btn_Play
wait 1
dump @/main.json
drop TESTDATA/stripes.png
frames 2
dump @/notice.json
click Btn_Jigsaw
wait 1
dump @/gamemenu.json
click Btn_NextPage
frames 2
dump @/mypictures.json
click Btn_PrevPage
frames 2
click Btn_AddPicture
wait 1
dump @/addpicture.json
click Btn_Cancel
wait 1
click Thumb_jigsaw_lake
wait 1
click Btn_Menu
wait 1
dump @/pause.json
click Btn_MainMenu
wait 1
click Btn_Continue
wait 1
dump @/inprogress.json
click Btn_Drop
wait 1
dump @/confirm.json
click Btn_No
wait 1
click Btn_Resume
wait 1
solve
wait 2
tap CENTRE
wait 1
dump @/gameover.json
)";

struct Window {
    const char* dump;
    const char* path;
    bool hasControls = true;
};
const Window kWindows[] = {
    {"start", "Canvas/TitleScreen"},
    {"main", "Canvas/UIRoot/Win_MainMenu"},
    {"notice", "Canvas/Notice", false}, // a line on screen for a refused picture
    {"gamemenu", "Canvas/UIRoot/Win_GameMenu"},
    {"mypictures", "Canvas/UIRoot/Win_GameMenu"},
    {"pause", "Canvas/UIRoot/Win_Pause"},
    {"addpicture", "Canvas/UIRoot/Win_AddPicture"},
    {"inprogress", "Canvas/UIRoot/Win_InProgress"},
    {"confirm", "Canvas/UIRoot/Win_Confirm"},
    {"gameover", "Canvas/UIRoot/Win_GameOver"},
};

TEST(TallMenus, EveryControlAndTextIsFingerSizedAtEveryScreenShape) {
    struct Shape {
        int w, h;
        double dpi;
    };
    const Shape shapes[] = {
        {1080, 1920, 420}, // a phone held upright
        {390, 844, 160},   // a small one at the density assumed for an unknown screen
        {1170, 2532, 480}, // the browser's phone: 390 x 844 CSS pixels at a ratio of 3
        {1280, 720, 160},  {800, 600, 160}, {2400, 1080, 160},
        {2532, 1170, 480}, {844, 390, 160}, // the phones held sideways
        {1080, 1920, 0},   {1280, 720, 0},  // density unknown: the canvas is not scaled at all
    };
    for (const Shape& s : shapes) {
        const std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(screen + " at " + std::to_string(s.dpi) + " dpi");
        Scratch scratch("walk-" + screen);
        std::string script = kWalk;
        script.replace(script.find("TESTDATA"), 8, TESSERA_TEST_DATA);
        script.replace(script.find("CENTRE"), 6,
                       std::to_string(s.w / 2) + " " + std::to_string(s.h / 2));
        std::ostringstream dpi;
        dpi << s.dpi;
        ASSERT_NO_FATAL_FAILURE(scratch.Run(screen, dpi.str(), script));
        for (const Window& w : kWindows) {
            SCOPED_TRACE(w.dump);
            ExpectFingerSized(scratch.Dump(w.dump), w.path, MinControl(s.dpi), MinText(s.dpi),
                              w.hasControls);
        }
    }
}

// Every node's on-screen rectangle under a window, by path.
std::map<std::string, std::vector<double>> Rects(const json& dump, const std::string& window) {
    std::map<std::string, std::vector<double>> out;
    std::vector<const json*> stack{Find(dump, window)};
    while (!stack.empty() && stack.back()) {
        const json* o = stack.back();
        stack.pop_back();
        if ((*o)["activeInHierarchy"].get<bool>() && o->contains("screenRect"))
            out[(*o)["path"]] = (*o)["screenRect"].get<std::vector<double>>();
        for (const json& c : (*o)["children"])
            stack.push_back(&c);
    }
    return out;
}

void ExpectSameRects(const json& before, const json& after, const std::string& window) {
    const auto a = Rects(before, window), b = Rects(after, window);
    ASSERT_FALSE(a.empty()) << window;
    for (const auto& [path, rect] : a) {
        auto it = b.find(path);
        ASSERT_NE(it, b.end()) << path << " is gone";
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(it->second[i], rect[i], 0.01) << path << "[" << i << "]";
    }
    EXPECT_EQ(a.size(), b.size()) << window;
}

std::string Text(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    const json* label = o ? ComponentOf(*o, "Label") : nullptr;
    return label ? (*label)["text"].get<std::string>() : "(none)";
}

// A turn upright and back: each window takes its tall layout and then exactly its wide one again,
// keeping what it shows (the piece count, the picture page, the pause's clock) all along.
TEST(TallMenus, ATurnSwitchesTheLayoutAndKeepsTheWindowsState) {
    Scratch scratch("turn");
    ASSERT_NO_FATAL_FAILURE(scratch.Run("1280x720", "160", R"(frames 2
click Btn_Play
wait 1
dump @/main_wide.json
screen 390 844
frames 2
dump @/main_tall.json
screen 1280 720
frames 2
dump @/main_back.json
click Btn_Jigsaw
wait 1
click Btn_Plus
click Btn_Plus
click Btn_NextPage
frames 2
dump @/menu_wide.json
screen 390 844
frames 2
dump @/menu_tall.json
click Btn_Plus
screen 1280 720
frames 2
dump @/menu_back.json
click Btn_Minus
click Btn_PrevPage
frames 2
click Thumb_jigsaw_lake
wait 1
click Btn_Menu
wait 1
dump @/pause_wide.json
screen 390 844
frames 2
dump @/pause_tall.json
screen 1280 720
frames 2
dump @/pause_back.json
)"));
    const std::string menu = "Canvas/UIRoot/Win_GameMenu";
    const std::string body = menu + "/Body";
    for (const char* window : {"main", "menu", "pause"}) {
        SCOPED_TRACE(window);
        const json wide = scratch.Dump(std::string(window) + "_wide");
        const json tall = scratch.Dump(std::string(window) + "_tall");
        const json back = scratch.Dump(std::string(window) + "_back");
        const std::string path =
            std::string("Canvas/UIRoot/") + (window == std::string("main")   ? "Win_MainMenu"
                                             : window == std::string("menu") ? "Win_GameMenu"
                                                                             : "Win_Pause");
        ExpectFingerSized(tall, path, MinControl(160), MinText(160));
        if (window != std::string("menu")) ExpectSameRects(wide, back, path);
    }
    // The game menu: its count and page through the turn, and a press while upright counts.
    const json wide = scratch.Dump("menu_wide"), tall = scratch.Dump("menu_tall"),
               back = scratch.Dump("menu_back");
    EXPECT_EQ(Text(wide, body + "/Pieces/SizeX"), "4");
    EXPECT_EQ(Text(tall, body + "/Pieces/SizeX"), "4");
    EXPECT_EQ(Text(back, body + "/Pieces/SizeX"), "5");
    const std::string pager = body + "/Pictures/MyPictures/Pager/PageLabel";
    for (const json* d : {&wide, &tall, &back})
        EXPECT_EQ(Text(*d, pager), "2 / 2");
    const json* grid = Find(tall, body + "/Pictures/MyPictures/MyImages");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ((*ComponentOf(*grid, "GridLayout"))["columns"], 2);
    grid = Find(back, body + "/Pictures/MyPictures/MyImages");
    EXPECT_EQ((*ComponentOf(*grid, "GridLayout"))["columns"], 3);
    ExpectSameRects(wide, back, menu);
    // The pause window's clock stands still under it, so its line is the same throughout.
    const std::string stats = "Canvas/UIRoot/Win_Pause/Room/Panel/Stats";
    EXPECT_EQ(Text(scratch.Dump("pause_tall"), stats), Text(scratch.Dump("pause_wide"), stats));
}

} // namespace
