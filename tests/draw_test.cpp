// The headless draw writes opaque rectangles and nearest-texel copies straight into its surface
// instead of going through SDL's software renderer. Guard: every screen the scenarios show comes
// out pixel for pixel as SDL's own path draws it (with the copies it shrinks taking the nearest
// texel, as SDL's do).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameApp.h"
#include "Scenario.h"
#include "flow/Game.h"
#include "platform/Assets.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "platform/backend/SdlDrawer.h"

using namespace tess;

namespace {

// One software renderer on its own surface.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
    Canvas(int w, int h, bool direct) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<SdlDrawer>(renderer, direct ? surface : nullptr);
    }
    ~Canvas() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<uint32_t> Pixels() {
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
            out.insert(out.end(), row, row + surface->w);
        }
        return out;
    }
};

// Where the two draws part, for the failure message.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                            int width) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "first at (%d, %d): %08x, SDL %08x", int(i % width),
                          int(i / width), a[i], b[i]);
            return text;
        }
    return "none";
}

struct DrawTest : ::testing::Test {
    std::unique_ptr<GameApp> app;
    void Run(const std::string& lines) {
        std::string error;
        auto s = ParseScenario(lines, "draw_test", error);
        ASSERT_TRUE(s) << error;
        ASSERT_TRUE(RunScenario(*s, *app, error)) << error;
    }
    void TearDown() override {
        if (app) app->Stop(0);
    }
};

TEST_F(DrawTest, DirectDrawMatchesSdlsSoftwarePathOnEveryScreen) {
    struct Case {
        const char* name;
        int width, height;
        std::string walk;
        int pieces; // set before the thumbnail: 0 keeps the menus' choice
    };
    const std::string toJigsaw = "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Jigsaw\nframes 3\n";
    const Case cases[] = {
        {"title", 1280, 720, "frames 2\n", 0},
        {"main menu", 800, 600, "frames 2\nclick Btn_Play\nframes 3\n", 0},
        {"game menu", 1080, 1920, toJigsaw + "click Btn_Plus\nframes 1\n", 0},
        {"jigsaw 18 x 18 in play", 1280, 720,
         toJigsaw + "click Thumb_jigsaw_lake\nwait 0.5\ndrag 200 200 260 300 5\n", 18},
        {"jigsaw 5 x 5, wide screen", 2400, 1080, toJigsaw + "click Thumb_jigsaw_lake\nwait 0.5\n",
         5},
        {"logic 6 x 6", 1280, 720,
         "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Logic\nframes 3\nclick "
         "Thumb_logic_tiles\nwait 0.5\n",
         6},
        {"mosaic 7 x 7", 1280, 720,
         "frames 2\nclick Btn_Play\nframes 3\nclick Btn_Mosaic\nframes 3\nclick "
         "Thumb_mosaic_meadow\nwait 0.5\n",
         7},
        {"game over over a board", 1280, 720,
         toJigsaw + "click Thumb_jigsaw_lake\nwait 0.5\nload Win_GameOver\nframes 20\n", 3},
        // A game left for the main menu, listed in "In progress", with the question over it.
        {"in progress and a question", 1280, 720,
         toJigsaw + "click Thumb_jigsaw_lake\nwait 0.5\nkey Escape\nframes 20\nclick "
                    "Btn_MainMenu\nframes 20\nclick Btn_Continue\nframes 20\nclick "
                    "Game_0/Btn_Drop\nframes 20\n",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app = std::make_unique<GameApp>();
        Assets::SetDir(TESSERA_SOURCE_ASSETS);
        Options o;
        o.headless = true;
        o.seed = 7;
        o.width = c.width;
        o.height = c.height;
        // A folder of its own: a game left for a menu is kept, never in the player's folder.
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("tessera-draw-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        const std::string savedData = Assets::DataDir();
        Assets::SetDataDir(data.string());
        ASSERT_FALSE(app->Start(o));
        const size_t cut = c.walk.find("click Thumb");
        if (c.pieces && cut != std::string::npos) {
            Run(c.walk.substr(0, cut));
            Game::piecesX = Game::piecesY = c.pieces;
            Run(c.walk.substr(cut));
        } else {
            Run(c.walk);
        }
        DrawList list;
        Renderer::BuildScreen(list);
        // Shrunk copies are averaged, which SDL has no path for: held to SDL with them nearest
        // (the screens are drawn averaged too, so that the sanitizers see that path on them).
        Canvas direct(c.width, c.height, true), sdl(c.width, c.height, false),
            averaged(c.width, c.height, true);
        direct.drawer->AverageShrunk(false);
        direct.drawer->Draw(list);
        sdl.drawer->Draw(list);
        averaged.drawer->Draw(list);
        const std::vector<uint32_t> a = direct.Pixels(), b = sdl.Pixels();
        EXPECT_TRUE(a == b) << FirstDifference(a, b, c.width);
        app->Stop(0);
        app.reset();
        Assets::SetDataDir(savedData);
        std::filesystem::remove_all(data);
    }
}

DrawItem Quad(float x0, float y0, float x1, float y1, Color color, const Texture* tex = nullptr,
              Rect uv = {0, 0, 1, 1}) {
    DrawItem d;
    d.texture = tex;
    d.pos[0] = {x0, y1};
    d.pos[1] = {x1, y1};
    d.pos[2] = {x1, y0};
    d.pos[3] = {x0, y0};
    d.uv[0] = {uv.x, uv.y};
    d.uv[1] = {uv.x + uv.width, uv.y};
    d.uv[2] = {uv.x + uv.width, uv.y + uv.height};
    d.uv[3] = {uv.x, uv.y + uv.height};
    d.color = color;
    return d;
}

TEST(DirectDraw, EveryAlphaEveryScaleAndTheCasesLeftToSdl) {
    // Every alpha from 0 to 255 over scrambled colours, sampled with nearest texels.
    Texture atlas(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t i = uint32_t(y * 64 + x);
            atlas.SetPixel(x, y, (i & 0xff) << 24 | ((i * 2654435761u) & 0xffffff));
        }
    atlas.smooth = false;
    const Color white{1, 1, 1, 1};
    DrawList list;
    list.push_back(Quad(0, 0, 320, 240, {0.2f, 0.6f, 0.3f, 1})); // opaque fill
    list.push_back(Quad(10, 10, 74, 42, white, &atlas));         // same size
    list.push_back(Quad(80, 10, 147, 45, white, &atlas));        // 1.06 x, as pieces are
    list.push_back(Quad(150, 10, 190, 30, white, &atlas));       // smaller, by less than half
    list.push_back(Quad(10, 60, 87, 98, white, &atlas));         // 1.2 x, still nearest
    list.push_back(Quad(210, 60, 228, 69, white, &atlas, {0.25f, 0.5f, 0.5f, 0.25f})); // part
    list.push_back(Quad(290, 200, 360, 260, white, &atlas));              // off the edge: SDL's
    list.push_back(Quad(250, 110, 300, 160, {1, 0.5f, 0.5f, 1}, &atlas)); // tinted: SDL's
    list.push_back(Quad(220, 170, 280, 230, {1, 1, 1, 0.5f}));            // translucent fill: SDL's
    DrawItem clipped = Quad(100, 100, 170, 140, white, &atlas);
    clipped.clip = true;
    clipped.clipRect = {120, 120, 100, 100}; // cut: SDL's
    list.push_back(clipped);
    DrawItem fillClipped = Quad(0, 150, 100, 240, {0.9f, 0.1f, 0.1f, 1});
    fillClipped.clip = true;
    fillClipped.clipRect = {20, 160, 40, 200};
    list.push_back(fillClipped);
    Canvas direct(320, 240, true), sdl(320, 240, false);
    direct.drawer->Draw(list);
    sdl.drawer->Draw(list);
    const std::vector<uint32_t> a = direct.Pixels(), b = sdl.Pixels();
    EXPECT_TRUE(a == b) << FirstDifference(a, b, 320);
}

// The pixel of a canvas, from its top-left corner.
uint32_t At(Canvas& c, int x, int y) {
    SDL_RenderFlush(c.renderer);
    return static_cast<const uint32_t*>(c.surface->pixels)[size_t(y) * c.surface->pitch / 4 + x];
}
int Channel(uint32_t argb, int shift) {
    return int(argb >> shift & 0xff);
}

// Copies the screen enlarges are interpolated: the texel itself where a pixel's centre lands on a
// texel's centre, values running evenly between, and nothing from outside the source rectangle
// (a capture page's neighbouring tile). Pieces of cut edges stay hard: two that fit cover every
// pixel between them, each pixel by one, in its own colour.
TEST(DirectDraw, EnlargedCopiesAreInterpolatedWithinTheirTile) {
    // Two tiles of 4 x 4 side by side: a ramp of red across and green up (blue none), then blue.
    Texture tiles(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            tiles.SetPixel(x, y,
                           x < 4 ? 0xff000000u | uint32_t(20 + 70 * x) << 16 |
                                       uint32_t(20 + 70 * y) << 8
                                 : 0xff0000ffu);
    tiles.smooth = false;
    const Color white{1, 1, 1, 1};
    const Rect leftTile{0, 0, 0.5f, 1};
    // Three pixels a texel: pixel 3k + 1 of the copy has its centre on texel k's centre.
    struct Case {
        const char* what;
        float x0, y0;
        Color under;
    };
    const Case cases[] = {
        {"over black", 10, 10, {0, 0, 0, 1}},
        {"over white, at the screen's corner", 0, 0, {1, 1, 1, 1}},
        {"reaching past the screen's corner", -6, -3, {0, 0, 0, 1}},
        {"reaching past the screen's far edges", 31, 24, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(40, 30, true);
        canvas.drawer->Draw({Quad(0, 0, 40, 30, c.under),
                             Quad(c.x0, c.y0, c.x0 + 12, c.y0 + 12, white, &tiles, leftTile)});
        const int x0 = int(c.x0), y0 = int(c.y0);
        const auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < 40 && y < 30; };
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j) // screen row j shows texel row 3 - j
                if (on(x0 + 3 * k + 1, y0 + 3 * j + 1)) {
                    EXPECT_EQ(At(canvas, x0 + 3 * k + 1, y0 + 3 * j + 1), tiles.GetPixel(k, 3 - j))
                        << "texel " << k << ", " << 3 - j;
                }
        for (int i = 0; i < 12; ++i)
            for (int m = 0; m < 12; ++m) {
                if (!on(x0 + i, y0 + m) || !on(x0 + i - 1, y0 + m - 1)) continue;
                const uint32_t p = At(canvas, x0 + i, y0 + m);
                EXPECT_EQ(Channel(p, 0), 0) << "the blue tile shows at " << i << ", " << m;
                EXPECT_EQ(p >> 24, 0xffu);
                if (i > 0) { // red grows across, green down the screen, never back
                    EXPECT_GE(Channel(p, 16), Channel(At(canvas, x0 + i - 1, y0 + m), 16));
                }
                if (m > 0) {
                    EXPECT_LE(Channel(p, 8), Channel(At(canvas, x0 + i, y0 + m - 1), 8));
                }
            }
        // Beyond the outer texel centres the edge texels hold.
        if (on(x0, y0)) {
            EXPECT_EQ(At(canvas, x0, y0), tiles.GetPixel(0, 3));
        }
        if (on(x0 + 11, y0 + 11)) {
            EXPECT_EQ(At(canvas, x0 + 11, y0 + 11), tiles.GetPixel(3, 0));
        }
        EXPECT_NE(At(canvas, x0 + 8, y0 + 4), At(canvas, x0 + 7, y0 + 4)) << "not interpolated";
    }

    // Translucent texels: at texel centres the same blend as a nearest copy (SDL's own path
    // draws nearest texels), between them within one of the blends of the two neighbours.
    Texture glass(4, 1);
    const uint32_t texels[4] = {0x00ff0000u, 0x40ff0000u, 0xc000ff00u, 0xff0000ffu};
    for (int x = 0; x < 4; ++x)
        glass.SetPixel(x, 0, texels[x]);
    glass.smooth = false;
    {
        const DrawList list{Quad(0, 0, 40, 30, {0.5f, 0.5f, 0.5f, 1}),
                            Quad(5, 5, 17, 8, white, &glass)};
        Canvas ours(40, 30, true), sdl(40, 30, false);
        ours.drawer->Draw(list);
        sdl.drawer->Draw(list);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(At(ours, 5 + 3 * k + 1, 6), At(sdl, 5 + 3 * k + 1, 6)) << "texel " << k;
        for (int i = 1; i <= 10; ++i) {
            const int from = 3 * ((i - 1) / 3) + 1, to = from + 3; // the texel centres around it
            for (int shift : {24, 16, 8, 0}) {
                const int v = Channel(At(ours, 5 + i, 6), shift);
                const int a = Channel(At(sdl, 5 + from, 6), shift);
                const int b = Channel(At(sdl, 5 + to, 6), shift);
                EXPECT_TRUE(std::min(a, b) - 1 <= v && v <= std::max(a, b) + 1)
                    << "pixel " << i << " channel " << shift << ": " << v << " not within " << a
                    << " to " << b;
            }
        }
    }

    // Pieces that fit: the tiles' alphas add up to one on every texel. Two, a corner of one biting
    // into the other; and four whose corners meet in the middle, drawn at the same place over blue.
    struct Fit {
        const char* what;
        int pieces;
        std::function<int(int, int)> owner; // which piece texel (x, y) of 4 x 4 belongs to
    };
    const Fit fits[] = {
        {"two", 2, [](int x, int y) { return x + y < 4 || (x == 3 && y == 3) ? 0 : 1; }},
        {"four", 4, [](int x, int y) { return (x >= 2) + 2 * (y >= 2); }},
    };
    const uint32_t colours[4] = {0xffff0000u, 0xff00ff00u, 0xffffff00u, 0xff00ffffu};
    for (const Fit& fit : fits)
        for (const int size : {12, 14, 21, 37}) {
            SCOPED_TRACE(std::string(fit.what) + " enlarged to " + std::to_string(size));
            Texture cut(4 * fit.pieces, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    for (int k = 0; k < fit.pieces; ++k)
                        cut.SetPixel(x + 4 * k, y,
                                     fit.owner(x, y) == k ? colours[k] : colours[k] & 0xffffffu);
            cut.smooth = false;
            cut.cutEdges = true;
            const float s = float(size), w = 1.0f / float(fit.pieces);
            Canvas all(40, 40, true);
            DrawList list{Quad(0, 0, 40, 40, {0, 0, 1, 1})};
            for (int k = 0; k < fit.pieces; ++k)
                list.push_back(Quad(1, 1, 1 + s, 1 + s, white, &cut, {w * float(k), 0, w, 1}));
            all.drawer->Draw(list);
            Canvas first(40, 40, true);
            first.drawer->Draw({list[0], list[1]});
            std::set<int> runs; // how many pixels of each row the first piece covers
            for (int y = 1; y < 1 + size; ++y) {
                int run = 0;
                for (int x = 1; x < 1 + size; ++x) {
                    const uint32_t p = At(all, x, y);
                    EXPECT_TRUE(std::find(colours, colours + fit.pieces, p) != colours + fit.pieces)
                        << std::hex << p << " at " << std::dec << x << ", " << y;
                    const uint32_t q = At(first, x, y);
                    EXPECT_TRUE(q == colours[0] || q == 0xff0000ffu) << "a blended edge";
                    run += q == colours[0];
                }
                runs.insert(run);
            }
            // The edge follows the interpolated outline, a slope rather than a stair: a nearest
            // copy's rows take one run a texel row.
            if (fit.pieces == 2) {
                EXPECT_GT(runs.size(), 4u);
            }
        }
}

// Pieces side by side, each copied from its own tile (twice its body across, clear around it)
// onto its own whole-pixel rectangle, at scales near one and at every fraction of a pixel: no
// pixel between their bodies shows the table. Copied nearest, each piece steps from its own
// rounded corner, and on some seams both missed the pixel between them.
TEST(DirectDraw, PiecesThatFitNearTheirSizeLeaveNoGap) {
    Texture tiles(32, 8); // two tiles of 16 x 8, each piece's body its middle 8 columns
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool body = x % 16 >= 4 && x % 16 < 12;
            tiles.SetPixel(x, y, body ? (x < 16 ? 0xffff0000u : 0xff00ff00u) : 0x00ffffffu);
        }
    tiles.smooth = false;
    tiles.cutEdges = true;
    const Color white{1, 1, 1, 1};
    constexpr uint32_t kTable = 0xff0000ffu;
    for (const float k : {0.7f, 0.8f, 0.9f, 1.1f, 1.2f, 1.6f, 2.3f}) // pixels a texel
        for (int tenth = 0; tenth < 10; ++tenth) {
            const float x0 = 2 + 0.1f * float(tenth), tile = 16 * k, body = 8 * k;
            SCOPED_TRACE(std::to_string(k) + " pixels a texel, from " + std::to_string(x0));
            DrawList list{Quad(0, 0, 80, 30, {0, 0, 1, 1})};
            list.push_back(Quad(x0, 2, x0 + tile, 2 + 8 * k, white, &tiles, {0, 0, 0.5f, 1}));
            list.push_back(
                Quad(x0 + body, 2, x0 + body + tile, 2 + 8 * k, white, &tiles, {0.5f, 0, 0.5f, 1}));
            Canvas c(80, 30, true);
            c.drawer->Draw(list);
            const int from = int(std::ceil(x0 + 4 * k)) + 1, to = int(x0 + 20 * k) - 1;
            for (int x = from; x < to; ++x)
                EXPECT_NE(At(c, x, 5), kTable) << "the table shows at " << x;
        }
}

// Copies the screen shrinks to a third or less are drawn with the mean of the texels each pixel
// covers, never reading past their own tile. On blocks of one texel repeated, one block a pixel,
// the mean is that texel, so the pixels are those of SDL's nearest copy (whatever texel of the
// block it picks); a block of mixed texels gives their mean, which no nearest copy would.
TEST(DirectDraw, ShrunkCopiesAverageTheTexelsOfTheirOwnTile) {
    const Color white{1, 1, 1, 1};
    // Two tiles of 16 x 16 side by side: the left one of 4 x 4 blocks, each one texel repeated
    // (every alpha from clear to opaque among them), the right one opaque blue.
    Texture blocks(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t b = uint32_t((y / 4) * 4 + x / 4);
            blocks.SetPixel(x, y,
                            x < 16 ? uint32_t(b * 17) << 24 | ((b * 2654435761u) & 0xfcfcfcu)
                                   : 0xff0000ffu);
        }
    blocks.smooth = false;
    const Rect leftTile{0, 0, 0.5f, 1};
    struct Case {
        const char* what;
        float x0, y0, size; // 4 shrinks it 4x (a block a pixel), 8 shrinks it 2x (nearest)
        Color under;
    };
    const Case cases[] = {
        {"4x over grey", 5, 5, 4, {0.5f, 0.5f, 0.5f, 1}},
        {"4x over white, at the screen's corner", 0, 0, 4, {1, 1, 1, 1}},
        {"2x over black", 11, 7, 8, {0, 0, 0, 1}},
        {"2x reaching past the screen's far edges", 26, 27, 8, {0.2f, 0.7f, 0.1f, 1}},
        {"2x reaching past the screen's corner", -3, -5, 8, {0.2f, 0.7f, 0.1f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawList list{
            Quad(0, 0, 32, 32, c.under),
            Quad(c.x0, c.y0, c.x0 + c.size, c.y0 + c.size, white, &blocks, leftTile)};
        Canvas ours(32, 32, true), sdl(32, 32, false);
        ours.drawer->Draw(list);
        sdl.drawer->Draw(list);
        // SDL cannot draw past the screen: compare where its copy lies wholly on the screen.
        if (c.x0 >= 0 && c.y0 >= 0 && c.x0 + c.size <= 32 && c.y0 + c.size <= 32) {
            const std::vector<uint32_t> a = ours.Pixels(), b = sdl.Pixels();
            EXPECT_TRUE(a == b) << FirstDifference(a, b, 32);
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                EXPECT_NE(At(ours, x, y), 0xff0000ffu)
                    << "the blue tile shows at " << x << ", " << y;
    }

    // Mixed blocks: a checker of black and white texels, opaque, and one of clear and white.
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clear and white" : "black and white");
        Texture checker(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker.SetPixel(x, y, (x + y) % 2 ? 0xffffffffu : clear ? 0u : 0xff000000u);
        checker.smooth = false;
        for (const int size : {4, 2, 1}) { // 2x (still nearest), 4x and 8x (averaged)
            Canvas ours(10, 10, true);
            ours.drawer->Draw({Quad(0, 0, 10, 10, {0, 0, 0, 1}),
                               Quad(1, 1, 1 + float(size), 1 + float(size), white, &checker)});
            for (int y = 1; y <= size; ++y)
                for (int x = 1; x <= size; ++x)
                    for (int shift : {16, 8, 0}) { // half white, over black either way
                        const int v = Channel(At(ours, x, y), shift);
                        if (size == 4)
                            EXPECT_TRUE(v == 0 || v == 255) << v << " at " << x << ", " << y;
                        else
                            EXPECT_TRUE(v == 127 || v == 128) << v << " at " << x << ", " << y;
                    }
        }
    }

    // Cut edges: a pixel is the mean colour of its opaque texels where they are at least a quarter
    // of its texels, else it leaves what lies below. Shrunk 4x, each pixel owns a 4 x 4 block of
    // which the first k texels (row by row) are opaque, red or green, the rest clear.
    {
        Texture cut(16, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) {
                const int k = 2 + x / 4 * 2; // 2, 4, 6, 8 texels of the block opaque
                const int i = (3 - y) * 4 + x % 4;
                cut.SetPixel(x, y, i < k ? (i % 2 ? 0xffff0000u : 0xff00ff00u) : 0x00ff0000u);
            }
        cut.smooth = false;
        cut.cutEdges = true;
        Canvas ours(8, 4, true);
        ours.drawer->Draw({Quad(0, 0, 8, 4, {0, 0, 1, 1}), Quad(2, 1, 6, 2, white, &cut)});
        EXPECT_EQ(At(ours, 2, 1), 0xff0000ffu) << "2 of 16 texels cover the pixel";
        for (int x = 3; x < 6; ++x) // as many red as green: their mean, opaque
            EXPECT_EQ(At(ours, x, 1), 0xff808000u) << "pixel " << x;
    }

    // Pieces that fit (their alphas add up to one on every texel) leave no pixel of the table
    // between them, shrunk by any amount: two, a corner of one biting into the other, and four
    // whose corners meet in the middle, drawn at the same place over blue.
    struct Fit {
        const char* what;
        int pieces;
        std::function<int(int, int)> owner; // which piece texel (x, y) of 24 x 24 belongs to
    };
    const Fit fits[] = {
        {"two", 2, [](int x, int y) { return x + 2 * y < 30 || (x > 18 && y > 18) ? 0 : 1; }},
        {"four", 4, [](int x, int y) { return (x >= 11) + 2 * (y >= 13); }},
    };
    const uint32_t colours[4] = {0xffff0000u, 0xff00ff00u, 0xffffff00u, 0xff00ffffu};
    for (const Fit& fit : fits)
        for (const int size : {12, 8, 6, 5, 3}) { // 12: 2x, nearest
            SCOPED_TRACE(std::string(fit.what) + " shrunk to " + std::to_string(size));
            Texture cut(24 * fit.pieces, 24);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    for (int k = 0; k < fit.pieces; ++k)
                        cut.SetPixel(x + 24 * k, y,
                                     fit.owner(x, y) == k ? colours[k] : colours[k] & 0xffffffu);
            cut.smooth = false;
            cut.cutEdges = true;
            const float s = float(size), w = 1.0f / float(fit.pieces);
            Canvas all(16, 16, true);
            DrawList list{Quad(0, 0, 16, 16, {0, 0, 1, 1})};
            for (int k = 0; k < fit.pieces; ++k)
                list.push_back(Quad(1, 1, 1 + s, 1 + s, white, &cut, {w * float(k), 0, w, 1}));
            all.drawer->Draw(list);
            for (int y = 1; y < 1 + size; ++y)
                for (int x = 1; x < 1 + size; ++x) {
                    const uint32_t p = At(all, x, y);
                    EXPECT_NE(p, 0xff0000ffu) << "the table shows at " << x << ", " << y;
                    EXPECT_EQ(p >> 24, 0xffu);
                }
        }
}

// A frame that differs from the last in a few items is drawn again only around them; whatever the
// change, the surface must then hold what a whole draw of the new list gives.
TEST(DirectDraw, AFrameDrawnAgainOnlyWhereItChangedEqualsAWholeDraw) {
    Texture atlas(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t i = uint32_t(y * 64 + x);
            atlas.SetPixel(x, y, (i & 0xff) << 24 | ((i * 2654435761u) & 0xffffff));
        }
    atlas.smooth = false;
    Texture cut(32, 16); // two tiles of opaque or clear texels
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            cut.SetPixel(x, y, (x * x + y * 7) % 5 < 2 ? 0x00000000u : 0xff10a0f0u + uint32_t(x));
    cut.smooth = false;
    cut.cutEdges = true;
    const Color white{1, 1, 1, 1};
    const auto board = [&] {
        DrawList list;
        list.push_back(Quad(0, 0, 320, 240, {0.2f, 0.6f, 0.3f, 1}));
        for (int k = 0; k < 6; ++k) // overlapping pieces, scaled, every alpha
            list.push_back(Quad(20.0f + 37 * k, 30, 87.0f + 37 * k, 65, white, &atlas));
        list.push_back(Quad(250, 150, 310, 210, {1, 0.5f, 0.5f, 1}, &atlas)); // SDL's: tinted
        list.push_back(Quad(2, 2, 40, 12, {0.9f, 0.9f, 0.2f, 1}));            // a label
        list.push_back(Quad(120, 90, 200, 140, white, &atlas, {0, 0, 0.25f, 0.5f})); // enlarged
        list.push_back(Quad(200, 90, 262, 150, white, &cut, {0.5f, 0, 0.5f, 1}));    // cut, 3.9 x
        DrawItem clipped = Quad(280, 20, 340, 80, white, &cut); // past the screen and its clip
        clipped.clip = true;
        clipped.clipRect = {290, 10, 100, 60};
        list.push_back(clipped);
        list.push_back(Quad(100, 180, 121, 190, white, &atlas)); // shrunk 3 x
        list.push_back(
            Quad(150, 200, 158, 208, white, &cut, {0, 0, 0.5f, 1})); // cut, shrunk 2x (nearest)
        list.push_back(Quad(316, 232, 324, 240, white, &cut, {0.5f, 0, 0.5f, 1})); // past the edge
        list.push_back(Quad(30, 150, 94, 182, white, &atlas)); // the one that moves
        return list;
    };
    // A pixel no change below reaches: a frame drawn again only where it changed leaves it.
    constexpr int kFarX = 315, kFarY = 120;
    constexpr uint32_t kMark = 0xff123456u;
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        bool onlyWhereChanged = true; // false: the change is drawn as a whole draw
    };
    const Case cases[] = {
        {"nothing changed", [](DrawList&) {}},
        {"a piece moved by a few pixels",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(13.4f, -7.6f);
         }},
        {"a piece moved onto others",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(40, -110);
         }},
        {"a piece moved under a tinted one",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(230, 10);
         }},
        {"its texture drawn anew",
         [&](DrawList&) {
             atlas.SetPixel(3, 3, 0x80ff0000u);
             atlas.Apply();
         }},
        {"a tinted one tinted anew",
         [](DrawList& l) {
             l[7].color = {0.5f, 1, 0.5f, 1};
         }},
        {"a piece moved under a wide translucent fill",
         [](DrawList& l) {
             l.insert(l.begin() + 1, Quad(0, 100, 320, 240, {1, 1, 1, 0.4f}));
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(3, 3);
         },
         false},
        {"an item fewer", [](DrawList& l) { l.erase(l.begin() + 2); }, false},
        {"a piece raised to the front", [](DrawList& l) { std::swap(l[3], l.back()); }},
        {"a piece moved over the enlarged ones",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(141.3f, -44.6f);
         }},
        {"an enlarged one moved by part of a pixel, under a piece",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(170, -30);
             for (Vec2& p : l[9].pos)
                 p = p + Vec2(0.6f, 0.3f);
         }},
        {"a piece moved over the shrunk ones",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(87.3f, 33.6f);
         }},
        {"a shrunk one moved by part of a pixel, under a piece",
         [](DrawList& l) {
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(105, 40);
             for (Vec2& p : l[12].pos)
                 p = p + Vec2(0.6f, -0.7f);
         }},
        {"the label changed and a piece moved far from it (apart, most of the screen)",
         [](DrawList& l) {
             l[8].color = {0.2f, 0.9f, 0.9f, 1};
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(200, 40);
         }},
        {"two pieces far apart moved",
         [](DrawList& l) {
             for (Vec2& p : l[1].pos)
                 p = p + Vec2(-5, 2);
             for (Vec2& p : l.back().pos)
                 p = p + Vec2(0, 40);
         }},
        {"the whole table changed",
         [](DrawList& l) {
             l[0].color = {0.3f, 0.3f, 0.3f, 1};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas again(320, 240, true), whole(320, 240, true);
        DrawList list = board();
        again.drawer->Draw(list);
        again.Pixels();
        auto* far = static_cast<uint32_t*>(again.surface->pixels) +
                    kFarY * again.surface->pitch / 4 + kFarX;
        *far = kMark;
        c.change(list);
        again.drawer->Draw(list);
        whole.drawer->Draw(list);
        std::vector<uint32_t> a = again.Pixels();
        const std::vector<uint32_t> b = whole.Pixels();
        EXPECT_EQ(a[kFarY * 320 + kFarX] == kMark, c.onlyWhereChanged);
        a[kFarY * 320 + kFarX] = b[kFarY * 320 + kFarX];
        EXPECT_TRUE(a == b) << FirstDifference(a, b, 320);
    }
}

} // namespace

namespace {

// SDL gets a copy of a texture only when it draws one of its items itself: a texture the direct
// writes take is never handed over; one SDL must draw (tinted here) is, with the texture's pixels
// as they are then; a copy that a frame or two leave unused goes, and a later draw by SDL makes it
// anew. SDL's copy has its rows turned top-down (the texture is taller than an upload's strip, so
// it goes up in several): SDL drawing it all matches the direct writes.
TEST(DirectDraw, SdlHoldsACopyOnlyOfWhatItDrawsItself) {
    Texture tall(160, 600); // 375 KB
    const auto paint = [&](uint32_t salt) {
        for (int y = 0; y < tall.height(); ++y)
            for (int x = 0; x < tall.width(); ++x) {
                const uint32_t i = (uint32_t(y * 977 + x * 13) ^ salt) * 2654435761u;
                tall.SetPixel(x, y, (i >> 8) | (x % 7 ? 0xff000000u : (i & 0xff) << 24));
            }
        tall.Apply();
    };
    paint(0);
    tall.smooth = false;
    const Color white{1, 1, 1, 1}, tint{1, 0.6f, 0.8f, 1};
    const auto board = [&](Color c) {
        DrawList list;
        list.push_back(Quad(0, 0, 400, 300, {0.1f, 0.2f, 0.3f, 1}));
        list.push_back(Quad(10, 20, 170, 260, c, &tall, {0, 0, 1, 0.4f}));            // same size
        list.push_back(Quad(200, 30, 280, 210, c, &tall, {0.25f, 0.6f, 0.5f, 0.3f})); // its top
        list.push_back(Quad(300, 20, 385, 211, c, &tall, {0.25f, 0.6f, 0.5f, 0.3f})); // 1.06 x
        return list;
    };
    {
        SCOPED_TRACE("drawn whole by SDL");
        Canvas direct(400, 300, true), sdl(400, 300, false);
        direct.drawer->Draw(board(white));
        sdl.drawer->Draw(board(white));
        EXPECT_FALSE(direct.drawer->Holds(tall));
        EXPECT_TRUE(sdl.drawer->Holds(tall));
        const std::vector<uint32_t> a = direct.Pixels(), b = sdl.Pixels();
        EXPECT_TRUE(a == b) << FirstDifference(a, b, 400);
    }
    {
        // Copies SDL must draw from a small part of the texture (a piece across the screen's
        // edge, one tinted, one cut by its clip): SDL gets those texels only, and draws them as
        // from the whole texture.
        SCOPED_TRACE("small parts drawn by SDL");
        DrawList list = board(white);
        list.push_back(Quad(350, 250, 418, 322, white, &tall, {0.5f, 0.1f, 0.4f, 0.12f})); // 1.06 x
        list.push_back(
            Quad(-20, 200, 44, 272, {1, 0.7f, 0.7f, 0.8f}, &tall, {0.1f, 0.7f, 0.4f, 0.12f}));
        DrawItem clipped = Quad(180, 220, 260, 292, white, &tall, {0.3f, 0.2f, 0.5f, 0.12f});
        clipped.clip = true;
        clipped.clipRect = {200, 230, 100, 40};
        list.push_back(clipped);
        Canvas direct(400, 300, true), sdl(400, 300, false);
        direct.drawer->AverageShrunk(false);
        direct.drawer->Draw(list);
        sdl.drawer->Draw(list);
        EXPECT_FALSE(direct.drawer->Holds(tall));
        const std::vector<uint32_t> a = direct.Pixels(), b = sdl.Pixels();
        EXPECT_TRUE(a == b) << FirstDifference(a, b, 400);
    }
    struct Step {
        const char* what;
        std::function<void()> before;
        bool bySdl; // tinted: SDL draws the items
        bool holds; // SDL holds a copy after the frame
    };
    const Step steps[] = {
        {"first drawn by the direct writes", [] {}, false, false},
        {"then by SDL", [] {}, true, true},
        {"drawn anew while SDL holds it", [&] { paint(0x5a5a5a); }, true, true},
        {"direct again: SDL's copy kept a frame", [] {}, false, true},
        {"and then dropped", [] {}, false, false},
        {"by SDL once more, changed meanwhile", [&] { paint(0x33cc33); }, true, true},
        {"off the list", [] {}, false, true},
        {"off the list a second frame", [] {}, false, false},
        {"back by SDL", [] {}, true, true},
    };
    // One drawer through all the steps, each frame held to a new drawer's whole draw.
    Canvas kept(400, 300, true);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        const bool off = std::string(s.what).rfind("off", 0) == 0;
        const DrawList list = off ? DrawList{Quad(0, 0, 400, 300, {0.3f, 0.2f, 0.1f, 1})}
                                  : board(s.bySdl ? tint : white);
        Canvas fresh(400, 300, true);
        kept.drawer->Draw(list);
        fresh.drawer->Draw(list);
        EXPECT_EQ(kept.drawer->Holds(tall), s.holds);
        EXPECT_EQ(fresh.drawer->Holds(tall), s.bySdl && !off);
        const std::vector<uint32_t> a = kept.Pixels(), b = fresh.Pixels();
        EXPECT_TRUE(a == b) << FirstDifference(a, b, 400);
    }
}

} // namespace
