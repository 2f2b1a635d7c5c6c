// A game saved halfway and continued in a new run of the program: the board comes back exactly as
// it was left, and plays on to its game-over window with the record shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/FrontEnd.h"
#include "platform/Texture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// One run of the game on a scenario, in the given data folder; the exit status. The seed is the
// same for every run but the last, which would otherwise deal the very same cuts by itself.
int Play(const fs::path& dir, const std::string& name, const std::string& data,
         const std::string& script, int seed = 5) {
    const fs::path file = dir / (name + ".txt");
    std::ofstream(file) << script;
    const std::string cmd = std::string("'") + TESSERA_BINARY + "' --headless --seed " +
                            std::to_string(seed) + " --data '" + data + "' --script '" +
                            file.string() + "' 2>'" + (dir / (name + ".log")).string() + "'";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Piece {
    int number = 0;
    double rightX = 0, rightY = 0;
    double localX = 0, localY = 0;
};
struct Group {
    double x = 0, y = 0, z = 0;
    double screenX = 0, screenY = 0; // top-left origin, y down
    bool setted = false;
    std::vector<Piece> pieces;
};

// Every object of a scene dump, children included.
std::vector<const json*> Objects(const json& dump) {
    std::vector<const json*> all, stack;
    for (const json& scene : dump["scenes"])
        for (const json& o : scene["objects"])
            stack.push_back(&o);
    while (!stack.empty()) {
        const json* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (const json& c : (*o)["children"])
            stack.push_back(&c);
    }
    return all;
}

// The board of a scene dump (of any kind), its groups by key.
std::vector<Group> BoardOf(const json& dump) {
    std::map<std::string, const json*> byPath;
    for (const json* o : Objects(dump))
        byPath[(*o)["path"]] = o;
    auto component = [](const json& o, const char* type) -> const json* {
        for (const json& c : o["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    };
    std::vector<Group> groups;
    for (const auto& [path, o] : byPath) {
        const json* board = nullptr;
        for (const char* type : {"Board_Puzzle", "Board_PuzzleLogic", "Board_Mosaic"})
            if (!board) board = component(*o, type);
        if (!board) continue;
        for (const json& gp : (*board)["groups"]) {
            const json& go = *byPath.at(gp);
            const json& gc = *component(go, "CellGroup");
            Group g;
            g.x = go["position"][0];
            g.y = go["position"][1];
            g.z = go["position"][2];
            g.screenX = go["screenPoint"][0];
            g.screenY = go["screenPoint"][1];
            g.setted = gc["setted"];
            for (const json& cp : gc["cells"]) {
                const json& co = *byPath.at(cp);
                const json& cell = *component(co, "Cell");
                const int across = cell["data"]["sizeBoardX"];
                g.pieces.push_back(
                    Piece{int(cell["data"]["posX"]) + int(cell["data"]["posY"]) * across,
                          cell["rightPos"][0], cell["rightPos"][1], co["position"][0],
                          co["position"][1]});
            }
            groups.push_back(g);
        }
    }
    return groups;
}

// Screen pixels per world unit of the main camera in the dump.
double PixelsPerUnit(const json& dump) {
    for (const json* o : Objects(dump))
        if ((*o)["name"] == "Main Camera")
            for (const json& c : (*o)["components"])
                if (c["type"] == "Camera")
                    return double(dump["screen"]["height"]) / (2 * double(c["orthographicSize"]));
    return 1;
}

std::optional<std::string> LabelText(const json& dump, const std::string& name) {
    for (const json* o : Objects(dump))
        if ((*o)["name"] == name && (*o)["activeInHierarchy"] == true)
            for (const json& c : (*o)["components"])
                if (c["type"] == "Label") return c["text"].get<std::string>();
    return std::nullopt;
}

// Plays moves on the board of the dump through the pointer, keeping track of the keys as the
// board reorders them, and writes them as scenario lines. Screen points are picked where no
// group in front and no control of the overlay can take the press.
class Planner {
  public:
    Planner(std::vector<Group> groups, int across, double scale)
        : g_(std::move(groups)), across_(across), scale_(scale) {
        // One piece's width: the smallest step between right positions.
        cell_ = 1e9;
        for (const Group& g : g_) {
            const double d = std::abs(g.pieces.front().rightX - g_[0].pieces.front().rightX);
            if (d > 0) cell_ = std::min(cell_, d);
        }
    }
    std::string lines;

    // Drops the frontmost free-standing loose group into its place.
    bool Snap() {
        for (int k = int(g_.size()) - 1; k >= 0; --k) {
            const Group& g = g_[size_t(k)];
            if (g.setted || g.pieces.size() != 1 || !Pickable(k)) continue;
            const Piece p = g.pieces.front();
            if (!Drag(g, p.rightX, p.rightY)) continue;
            Raise(k);
            Group& placed = g_.back();
            placed.setted = true;
            placed.x = p.rightX;
            placed.y = p.rightY;
            std::swap(g_.front(), g_.back()); // the placed group goes under key 0
            return true;
        }
        return false;
    }

    // Drops a loose group next to a true neighbour in another loose group, which it joins.
    bool Join() {
        for (int k = int(g_.size()) - 1; k >= 0; --k) {
            const Group& g = g_[size_t(k)];
            if (g.setted || g.pieces.size() != 1 || !Pickable(k)) continue;
            const Piece s = g.pieces.front();
            for (size_t q = 0; q < g_.size(); ++q) {
                const Group& h = g_[q];
                if (int(q) == k || h.setted || h.pieces.size() != 1) continue;
                const Piece& n = h.pieces.front();
                const int dx = std::abs(n.number % across_ - s.number % across_);
                const int dy = std::abs(n.number / across_ - s.number / across_);
                if (dx + dy != 1) continue;
                const double tx = h.x + s.rightX - n.rightX, ty = h.y + s.rightY - n.rightY;
                if (std::hypot(tx - s.rightX, ty - s.rightY) < cell_ / 2) continue; // a snap
                if (!Drag(g, tx, ty)) continue;
                Raise(k);
                Group& joined = g_[q > size_t(k) ? q - 1 : q]; // the keys above k moved down

                joined.pieces.push_back(s);
                g_.back().pieces.clear();
                g_.back().setted = true;
                return true;
            }
        }
        return false;
    }

  private:
    double Scale() const { return scale_; } // screen pixels per unit
    bool Safe(double x, double y) const { return x > 20 && x < 1000 && y > 130 && y < 610; }
    // No loose group above key k covers its origin, with room for tabs.
    bool Pickable(int k) const {
        const Group& g = g_[size_t(k)];
        if (!Safe(g.screenX, g.screenY)) return false;
        for (size_t j = size_t(k) + 1; j < g_.size(); ++j) {
            const Group& f = g_[j];
            if (f.setted) continue;
            for (const Piece& p : f.pieces) {
                const double px = f.x + p.localX, py = f.y + p.localY;
                if (std::abs(px - g.x) < cell_ && std::abs(py - g.y) < cell_) return false;
            }
        }
        return true;
    }
    bool Drag(const Group& g, double toX, double toY) {
        const double ex = g.screenX + (toX - g.x) * Scale(), ey = g.screenY - (toY - g.y) * Scale();
        if (!Safe(ex, ey)) return false;
        lines += "drag " + std::to_string(g.screenX) + " " + std::to_string(g.screenY) + " " +
                 std::to_string(ex) + " " + std::to_string(ey) + " 8\nframes 2\n";
        return true;
    }
    void Raise(int k) {
        Group g = g_[size_t(k)];
        g_.erase(g_.begin() + k);
        g_.push_back(g);
    }

    std::vector<Group> g_;
    int across_;
    double scale_;
    double cell_ = 0;
};

// Pixels that differ between two screenshots in the rows of the board, below the overlay's
// controls and above the banner (the clock may have moved on). -1 when one cannot be read.
long BoardPixelsDiffering(const std::string& a, const std::string& b) {
    std::string error;
    if (!tess::InstallBackendServices(error)) return -1;
    std::unique_ptr<tess::Texture> ta(tess::Assets::LoadPicture(a)),
        tb(tess::Assets::LoadPicture(b));
    if (!ta || !tb || ta->width() != tb->width() || ta->height() != tb->height()) return -1;
    long differing = 0;
    // Row 0 is the bottom row: the banner's 90 rows below, the controls' 110 rows on top.
    for (int y = 90; y < ta->height() - 110; ++y)
        for (int x = 0; x < ta->width(); ++x)
            differing += ta->GetPixel(x, y) != tb->GetPixel(x, y);
    return differing;
}

// The saved games in a data folder.
int GamesUnderWay(const fs::path& data) {
    int n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        n += name.rfind("game-", 0) == 0 && it->path().extension() == ".json";
    }
    return n;
}

// How each run reaches the board: the picture (a built-in one, or a photo the player drops onto
// the window, here a screenshot of the main menu) and 5 x 5 jigsaw pieces.
struct Start {
    const char* name;
    const char* picture;
    const char* beforeMenus; // run first, in the folder of the test's files
    const char* inMenus;     // after the main menu is up: up to the kind's game menu
    const char* thumbnail;
};
const Start kStarts[] = {
    {"BuiltIn", "jigsaw_forest", "", "", "Thumb_jigsaw_forest"},
    {"DroppedPhoto", "photo", "", "screenshot {dir}/photo.png\ndrop {dir}/photo.png\nframes 2\n",
     "Btn_NextPage\nframes 2\nclick Thumb_my_photo"},
};

std::string Fill(std::string s, const fs::path& dir) {
    for (size_t at; (at = s.find("{dir}")) != std::string::npos;)
        s.replace(at, 5, dir.string());
    return s;
}

std::string ToBoard(const Start& start, const fs::path& dir) {
    return Fill(std::string("frames 2\n") + start.beforeMenus + "click Btn_Play\nframes 3\n" +
                    start.inMenus + "click Btn_Jigsaw\nframes 3\n" +
                    "click Btn_Plus\nclick Btn_Plus\nclick Btn_Plus\nclick " + start.thumbnail +
                    "\nwait 0.5\n",
                dir);
}

struct Resume : ::testing::TestWithParam<Start> {};

} // namespace

TEST_P(Resume, AJigsawLeftHalfwayComesBackInANewRunAndPlaysToItsRecord) {
    const Start& start = GetParam();
    const fs::path dir = fs::temp_directory_path() /
                         ("tessera-resume-" + std::to_string(::getpid()) + "-" + start.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = (dir / "data").string();

    // A first look at the deal (the same seed deals the same board in every run).
    ASSERT_EQ(Play(dir, "look", (dir / "look-data").string(),
                   ToBoard(start, dir) + "dump " + (dir / "look.json").string() + "\n"),
              0)
        << ReadAll(dir / "look.log");
    const json look = json::parse(ReadAll(dir / "look.json"));
    const std::vector<Group> dealt = BoardOf(look);
    ASSERT_EQ(dealt.size(), 25u);
    Planner plan(dealt, 5, PixelsPerUnit(look));
    ASSERT_TRUE(plan.Snap());
    ASSERT_TRUE(plan.Snap());
    ASSERT_TRUE(plan.Join());
    const int joins = 1 + plan.Join();

    const std::string before = (dir / "before.json").string();
    ASSERT_EQ(Play(dir, "play", data,
                   ToBoard(start, dir) + plan.lines + "wait 3\ndump " + before + "\nscreenshot " +
                       (dir / "before.png").string() + "\nquit\n"),
              0)
        << ReadAll(dir / "play.log");
    ASSERT_EQ(GamesUnderWay(dir / "data"), 1);

    const std::string after = (dir / "after.json").string(), end = (dir / "end.json").string();
    ASSERT_EQ(Play(dir, "continue", data,
                   "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Continue\nframes 3\nclick "
                   "Game_0/Btn_Resume\n"
                   "wait 0.5\ndump " +
                       after + "\nscreenshot " + (dir / "after.png").string() +
                       "\nsolve 300\nwait 1\ntap 640 360\nwait 0.5\ndump " + end + "\nscreenshot " +
                       (dir / "end.png").string() + "\n",
                   6),
              0)
        << ReadAll(dir / "continue.log");

    const std::vector<Group> left = BoardOf(json::parse(ReadAll(before)));
    const std::vector<Group> back = BoardOf(json::parse(ReadAll(after)));
    int placed = 0, joined = 0, emptied = 0;
    for (const Group& g : left) {
        placed += g.setted && !g.pieces.empty();
        joined += g.pieces.size() > 1;
        emptied += g.pieces.empty();
    }
    ASSERT_EQ(placed, 2) << "the moves played as planned";
    ASSERT_GE(joined, 1);
    ASSERT_EQ(emptied, joins);
    ASSERT_EQ(back.size(), left.size());
    for (size_t k = 0; k < left.size(); ++k) {
        SCOPED_TRACE("key " + std::to_string(k));
        EXPECT_EQ(back[k].setted, left[k].setted);
        EXPECT_EQ(back[k].x, left[k].x);
        EXPECT_EQ(back[k].y, left[k].y);
        EXPECT_EQ(back[k].z, left[k].z);
        ASSERT_EQ(back[k].pieces.size(), left[k].pieces.size());
        for (size_t i = 0; i < left[k].pieces.size(); ++i) {
            EXPECT_EQ(back[k].pieces[i].number, left[k].pieces[i].number);
            EXPECT_NEAR(back[k].pieces[i].localX, left[k].pieces[i].localX, 1e-3);
            EXPECT_NEAR(back[k].pieces[i].localY, left[k].pieces[i].localY, 1e-3);
        }
    }

    // The same cuts drawn in the same places: the board looks exactly as it was left.
    EXPECT_EQ(BoardPixelsDiffering((dir / "before.png").string(), (dir / "after.png").string()), 0);

    // Played to the end: the record is shown and the save is gone.
    const json finished = json::parse(ReadAll(end));
    EXPECT_EQ(LabelText(finished, "Record").value_or("").rfind("New record!", 0), 0u);
    EXPECT_EQ(GamesUnderWay(dir / "data"), 0);
    EXPECT_NE(ReadAll(dir / "data" / "settings.json").find(start.picture), std::string::npos);
    // TESSERA_KEEP_RESUME keeps the runs' files and screenshots for a look.
    if (!std::getenv("TESSERA_KEEP_RESUME")) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Resume, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return std::string(info.param.name);
                         });

// Three games under way, one of each kind, left in one run and resumed in the next: "In progress"
// lists them newest first, and each comes back exactly as it was left, though the new run's seed
// would deal every board differently.
TEST(ResumeMany, ThreeGamesUnderWayEachComeBackExactlyInTheNextRun) {
    const fs::path dir = fs::temp_directory_path() / ("tessera-many-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = (dir / "data").string();
    const struct {
        const char* button;
        const char* thumb;
        const char* title;
    } games[] = {{"Btn_Jigsaw", "Thumb_jigsaw_lake", "Jigsaw"},
                 {"Btn_Logic", "Thumb_logic_glass", "Logic"},
                 {"Btn_Mosaic", "Thumb_mosaic_reef", "Mosaic"}};
    const std::string toMain = "key Escape\nframes 20\nclick Btn_MainMenu\nframes 20\n";
    std::string first = "frames 2\nclick Btn_Play\nframes 3\n";
    for (int i = 0; i < 3; ++i)
        first += std::string("click ") + games[i].button + "\nframes 3\nclick Btn_Plus\nclick " +
                 games[i].thumb + "\nwait 2\ndump " +
                 (dir / ("left" + std::to_string(i) + ".json")).string() + "\n" +
                 (i < 2 ? toMain : "quit\n");
    ASSERT_EQ(Play(dir, "first", data, first), 0) << ReadAll(dir / "first.log");
    ASSERT_EQ(GamesUnderWay(dir / "data"), 3);

    // The oldest is always last: resuming it makes it the newest.
    std::string second =
        "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Continue\nframes 20\ndump " +
        (dir / "list.json").string() + "\n";
    for (int i = 0; i < 3; ++i)
        second += "click Game_2/Btn_Resume\nwait 2\ndump " +
                  (dir / ("back" + std::to_string(i) + ".json")).string() + "\n" + toMain +
                  (i < 2 ? "click Btn_Continue\nframes 20\n" : "");
    ASSERT_EQ(Play(dir, "second", data, second, 6), 0) << ReadAll(dir / "second.log");

    const json list = json::parse(ReadAll(dir / "list.json"));
    for (int i = 0; i < 3; ++i) {
        std::optional<std::string> kind;
        for (const json* o : Objects(list))
            if (std::string((*o)["path"]).find("Game_" + std::to_string(i) + "/Btn_Resume/Kind") !=
                std::string::npos)
                for (const json& c : (*o)["components"])
                    if (c["type"] == "Label") kind = c["text"];
        ASSERT_TRUE(kind) << i;
        EXPECT_EQ(kind->rfind(games[2 - i].title, 0), 0u) << *kind;
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(games[i].title);
        const std::vector<Group> left =
            BoardOf(json::parse(ReadAll(dir / ("left" + std::to_string(i) + ".json"))));
        const std::vector<Group> back =
            BoardOf(json::parse(ReadAll(dir / ("back" + std::to_string(i) + ".json"))));
        ASSERT_GE(left.size(), 9u);
        ASSERT_EQ(back.size(), left.size());
        for (size_t k = 0; k < left.size(); ++k) {
            EXPECT_EQ(back[k].setted, left[k].setted);
            EXPECT_NEAR(back[k].x, left[k].x, 1e-3);
            EXPECT_NEAR(back[k].y, left[k].y, 1e-3);
            ASSERT_EQ(back[k].pieces.size(), left[k].pieces.size());
            for (size_t p = 0; p < left[k].pieces.size(); ++p)
                EXPECT_EQ(back[k].pieces[p].number, left[k].pieces[p].number);
        }
    }
    EXPECT_EQ(GamesUnderWay(dir / "data"), 3) << "each is still under way";
    if (!std::getenv("TESSERA_KEEP_RESUME")) fs::remove_all(dir);
}
