// The browser's main. The page turns its address into the usual options (and a scenario into a
// file), mounts the browser's storage at the data folder, and calls main; main starts the game and
// hands one frame at a time to the browser's animation frame, then returns.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameApp.h"
#include "Options.h"
#include "SceneDump.h"
#include "boards/BoardBase.h"
#include "boards/Solvable.h"
#include "platform/AppNotice.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/SoftwareRaster.h"
#include "platform/Sound.h"
#include "platform/Storage.h"
#include "platform/Ui.h"
#include "platform/backend/WebAssetFetch.h"
#include "platform/backend/WebStorage.h"
#include "util/TextureScale.h"

namespace {

tess::GameApp& App() {
    static tess::GameApp app;
    return app;
}

// clang-format off
EM_JS(void, ReportFrame, (double ms, int menu, int gameMenu, int backDepth, int playing, int built), {
    if (Module["tesseraFrame"]) Module["tesseraFrame"](ms, menu, gameMenu, backDepth, playing, built);
});
EM_JS(void, PlaceAddButton, (double left, double top, double height), {
    if (Module["tesseraPlaceAdd"]) Module["tesseraPlaceAdd"](left, top, height);
});
EM_JS(void, Vibrate, (int ms), {
    if (Module["tesseraVibrate"]) Module["tesseraVibrate"](ms);
});
EM_JS(void, ReportScenario, (int ok, const char* error), {
    if (Module["tesseraScenarioDone"]) Module["tesseraScenarioDone"](ok, UTF8ToString(error));
});
// clang-format on

bool g_scenarioPending = false;
bool g_menuSeen = false;

bool WindowShown(const char* name) {
    for (tess::Scene* s : tess::Engine::Scenes())
        if (tess::Object* o = s->FindPath(std::string("Canvas/UIRoot/") + name))
            if (o->activeInHierarchy()) return true;
    return false;
}

tess::Object* Shown(const std::string& path) {
    for (tess::Scene* s : tess::Engine::Scenes())
        if (tess::Object* o = s->FindPath("Canvas/UIRoot/" + path))
            if (o->activeInHierarchy()) return o;
    return nullptr;
}

// The game menu leaves room for the page's "Add a picture" button: beside Back, or between the
// piece count and the pictures where the pictures are under it (upright). In screen pixels from the
// top left (as the nodes' screen rectangles are); the page turns them into its own.
void PlaceAddPicture() {
    static float last[3] = {-1, -1, -1};
    tess::Object* back = Shown("Win_GameMenu/Body/Btn_Back");
    tess::Object* pieces = Shown("Win_GameMenu/Body/Pieces");
    tess::Object* pictures = Shown("Win_GameMenu/Body/Pictures");
    if (!back || !pieces || !pictures) return;
    const tess::Rect b = back->GetComponent<tess::RectNode>()->ScreenRect();
    const tess::Rect p = pieces->GetComponent<tess::RectNode>()->ScreenRect();
    const tess::Rect q = pictures->GetComponent<tess::RectNode>()->ScreenRect();
    // The upright layout has the pictures under the piece count: the button goes into the gap
    // between them, at its left end (the player's pages put their page turner at the right end),
    // as high as Back where the gap allows. Otherwise it goes beside Back.
    const float gap = q.y - p.yMax();
    const bool between = gap > 0;
    const float height = between ? std::min(b.height, gap * 0.8f) : b.height;
    const float spot[3] = {between ? p.x : b.xMax() + b.height * 0.3f,
                           between ? p.yMax() + (gap - height) / 2 : b.y, height};
    if (std::equal(spot, spot + 3, last)) return;
    std::copy(spot, spot + 3, last);
    PlaceAddButton(spot[0], spot[1], spot[2]);
}

// How many presses of the back key the open windows take before there is nothing left to go back
// to: a board (back pauses it), the pause window over it (back resumes), the game menu (back goes
// to the main menu). The page keeps as many entries in the browser's history.
int BackDepth() {
    int depth = 0;
    for (const char* name : {"Win_Board", "Win_Pause", "Win_GameMenu"})
        if (WindowShown(name)) ++depth;
    return depth;
}

// Tells the page how the frame went: its duration, the first frame that drew the main menu,
// whether the game menu is open (where the page offers its button for adding a picture), the
// back key's depth (for the browser's history) and whether a board is in play (the page keeps
// the screen awake then).
// The frame's duration counts this report's own look at the windows, from start on.
void Report(double start) {
    const bool menuNow = !g_menuSeen && WindowShown("Win_MainMenu");
    if (menuNow) g_menuSeen = true;
    const bool playing =
        WindowShown("Win_Board") && !WindowShown("Win_Pause") && !WindowShown("Win_GameOver");
    const bool gameMenu = WindowShown("Win_GameMenu");
    if (gameMenu) PlaceAddPicture();
    const double ms = emscripten_get_now() - start;
    ReportFrame(ms, menuNow ? 1 : 0, gameMenu ? 1 : 0, BackDepth(), playing ? 1 : 0,
                int(tess::BoardBase::builtCount));
}

void Tick() {
    const double start = emscripten_get_now();
    if (g_scenarioPending) {
        // A scenario runs whole inside this one call, as on the desktop; then play goes on.
        g_scenarioPending = false;
        std::string error;
        tess::WebAssetFetchAtOnce(true);
        const bool ok = tess::RunScenario(*App().LoadedScenario(), App(), error);
        tess::WebAssetFetchAtOnce(false);
        tess::Log::Write(ok ? "Scenario finished" : "Scenario failed: " + error);
        ReportScenario(ok ? 1 : 0, error.c_str());
    } else {
        App().Frame();
    }
    Report(start);
}

} // namespace

extern "C" {

// The page's life, which the page reports itself: a hidden page runs no animation frames, so the
// front end would hear of it too late. Each is a moment for the game to keep what is in play; the
// page copies the data folder into IndexedDB right after.
EMSCRIPTEN_KEEPALIVE void tessera_page_hidden() {
    tess::Engine::Notify(tess::AppNotice::Background);
}
EMSCRIPTEN_KEEPALIVE void tessera_page_closing() {
    tess::Engine::Notify(tess::AppNotice::Closing);
}

// The browser's back (or a phone's back gesture), which the page has kept on the page: the game
// takes it as its back key.
EMSCRIPTEN_KEEPALIVE void tessera_back() {
    tess::Input::PressKey(tess::Key::Back);
}

// A file the player picked or dropped onto the page, which the page has put at path: the game
// takes it up in its next frame as a picture to add, as a file dropped onto the window.
EMSCRIPTEN_KEEPALIVE void tessera_drop(const char* path) {
    tess::Input::DropFile(path);
}

// For the browser test, which drives the page as a player would and checks what happened.

// The solver's next drag in screen pixels, origin top-left ("x1 y1 x2 y2"), or "" when there is
// no board or it is busy.
EMSCRIPTEN_KEEPALIVE const char* tessera_next_move() {
    static std::string text;
    text.clear();
    tess::Solvable* board = tess::FindSolvableBoard();
    if (!board || board->SolveFinished()) return text.c_str();
    std::optional<tess::SolveMove> m = board->NextSolveMove();
    if (!m) return text.c_str();
    const float h = static_cast<float>(tess::Screen::height);
    text = std::to_string(m->from.x) + " " + std::to_string(h - m->from.y) + " " +
           std::to_string(m->to.x) + " " + std::to_string(h - m->to.y);
    return text.c_str();
}

// Writes the scene dump to path in the page's file system; 1 when written.
EMSCRIPTEN_KEEPALIVE int tessera_dump(const char* path) {
    std::string error;
    if (tess::WriteSceneDump(path, error)) return 1;
    tess::Log::Write("Scene dump not written: " + error);
    return 0;
}
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tess::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "tessera: %s\n", error.c_str());
        return 2;
    }
    options->headless = false;
    tess::Assets::SetDir("/assets");
    tess::Assets::SetDataDir(options->data.empty() ? "/data" : options->data);
    // The page has no threads: the texture scaler and the raster take their single-slice path on
    // the calling thread.
    tess::TextureScale::processorCountOverride = 1;
    tess::SoftwareRaster::threadOverride = 1;
    // What the first download left out (the pictures' larger copies) comes when a game needs it.
    tess::InstallWebAssetFetch();
    if (std::optional<int> failed = App().Start(*options)) return *failed;
    // The data folder is the page's IndexedDB mount: writes are copied there as they happen.
    if (!tess::Assets::DataDir().empty())
        tess::Storage::Install(std::make_unique<tess::WebStorage>(tess::Assets::DataDir()));
    // A short buzz with a piece's snap or a join, where the phone can; muted with the sound.
    tess::Sound::SetFeel([](const std::string& name) {
        if (name == "snap") Vibrate(15);
        if (name == "join") Vibrate(30);
    });
    g_scenarioPending = App().LoadedScenario().has_value();
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop(Tick, 0, 0);
    return 0;
}
