/*
 * Tests the real platform services: pictures decoded from files, draw lists rendered to
 * screenshots, text turned into textures, and SDL events that become input. BackendTest installs
 * the services and makes a temporary folder; the other two fixtures build on it with a headless
 * front end of 64 x 48 or SDL's dummy video driver. The rendering tests write a screenshot and
 * read it back with Assets::LoadPicture, so they depend on both the writer and the reader. Pixels
 * are 0xAARRGGBB with row 0 at the bottom, whereas screen coordinates count from the top;
 * ScreenPixel turns one into the other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "dummy_video.h"
#include "platform/Assets.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/backend/SyntheticEvents.h"
#include "platform/backend/WindowFrontEnd.h"

using namespace tess;

namespace {

// An empty name gives the data folder itself with a slash at the end, which the refusal test uses
// as a path that is no regular file.
std::string Data(const std::string& file) {
    return std::string(TESSERA_TEST_DATA) + "/" + file;
}

struct BackendTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(InstallBackendServices(error)) << error;
        // Tests count log lines, so those written while the services started must be gone.
        Log::Clear();
        dir = std::filesystem::temp_directory_path() /
              ("tessera-backend-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Temp(const std::string& file) const { return (dir / file).string(); }
    std::filesystem::path dir;
};

// A quad over the screen rectangle [x0, x1) x [y0, y1) (top-left origin), the whole texture on it.
DrawItem Quad(float x0, float y0, float x1, float y1, Color color, const Texture* tex = nullptr) {
    DrawItem d;
    d.texture = tex;
    d.pos[0] = {x0, y1}; // bottom-left
    d.pos[1] = {x1, y1};
    d.pos[2] = {x1, y0};
    d.pos[3] = {x0, y0};
    // Texture row 0 is its bottom row and v = 0 goes with the lower screen edge y1, so a picture
    // stands upright although screen y runs down.
    d.uv[0] = {0, 0};
    d.uv[1] = {1, 0};
    d.uv[2] = {1, 1};
    d.uv[3] = {0, 1};
    d.color = color;
    return d;
}

// The screenshot's pixel at (x, y) counted from the top-left corner, as the screen shows it.
uint32_t ScreenPixel(const Texture& shot, int x, int y) {
    // In a shot 48 rows high, screen row 2 is texture row 48 - 1 - 2 = 45.
    return shot.GetPixel(x, shot.height() - 1 - y);
}

// Channels within a small tolerance (the software renderer rounds and filters).
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 6) {
    // Compares the four 8-bit channels one by one, because the difference of the whole numbers
    // would weigh a channel by its position. With a tolerance of 6, 0xff is near 0xf9 but not
    // 0xf8.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xff);
        int e = static_cast<int>((expected >> shift) & 0xff);
        if (std::abs(a - e) > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "0x%08x is not near 0x%08x", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(BackendTest, BadPictureFilesAreRefusedWithOneLineNamingThem) {
    struct Case {
        std::string path, reason;
    } cases[] = {
        {Data("missing.png"), "missing"},       {Data("empty.png"), "empty"},
        {Data("truncated.png"), "truncated"},   {Data("truncated.jpg"), "truncated"},
        {Data("note.png"), "not a picture"},    {Data("fuzz_xcf_huge.png"), "not a picture"},
        {Data("huge.png"), "larger than 8192"}, {Data("giant.png"), "larger than 8192"},
        {Data(""), "not a regular file"},
    };
    // Taken before the loop so that a texture left behind by a refused file shows at the end.
    const int live = Texture::LiveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Log::Clear();
        EXPECT_EQ(Assets::LoadPicture(c.path), nullptr);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("'" + c.path + "'"), std::string::npos) << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find(c.reason), std::string::npos) << Log::Lines()[0];
    }
    EXPECT_EQ(Texture::LiveCount(), live);
}

// A progressive JPEG's scans each cost a pass over the whole picture: a file of thousands is
// refused from its header walk, before any decoding. One with few scans goes to the decoder, and
// the walk still finds a file cut short inside a scan.
TEST_F(BackendTest, AJpegOfTooManyScansIsRefusedBeforeItIsDecoded) {
    // Builds a small progressive file with the given number of scans. The strings that hold zero
    // bytes are given their length, because a literal alone would be cut at its first zero.
    const auto jpeg = [](int scans, bool end) {
        std::string b = "\xff\xd8";
        b += std::string("\xff\xc2\x00\x0b\x08\x00\x10\x00\x10\x01\x01\x11\x00", 13);
        for (int i = 0; i < scans; ++i) {
            b += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00", 10);
            b += std::string("\x12\xff\x00\x34\xff\xd3\x56", 7); // data, a stuffed 0xff, a restart
        }
        if (end) b += "\xff\xd9";
        return b;
    };
    // 101 is the first count over the limit. With 3 scans the file passes the limit: without its
    // end it is reported truncated, with its end it reaches the decoder and fails there.
    const struct {
        int scans;
        bool end;
        const char* reason;
    } cases[] = {
        {100000, true, "refused: it is drawn in more than 100 scans"},
        {101, true, "refused: it is drawn in more than 100 scans"},
        {3, false, "truncated"},
        {3, true, "cannot be decoded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scans);
        const std::string path = Temp("scans.jpg");
        {
            // The stream closes with this inner block, so the bytes are in the file before
            // LoadPicture opens it.
            std::ofstream out(path, std::ios::binary);
            out << jpeg(c.scans, c.end);
        }
        Log::Clear();
        EXPECT_EQ(Assets::LoadPicture(path), nullptr);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(c.reason), std::string::npos) << Log::Lines()[0];
    }
}

TEST_F(BackendTest, PicturesLoadByContentWithBottomRowFirst) {
    struct Case {
        std::string file, name;
        int width, height;
        uint32_t bottomLeft, topLeft;
    } cases[] = {
        {"dot.png", "dot", 1, 1, 0xff336699u, 0xff336699u},
        {"dot_png.jpg", "dot_png", 1, 1, 0xff336699u, 0xff336699u}, // a PNG, whatever its name
        {"stripes.png", "stripes", 2, 3, 0xff0000ffu, 0xffff0000u},
        {"grey.jpg", "grey", 16, 8, 0xff808080u, 0xff808080u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<Texture> tex(Assets::LoadPicture(Data(c.file)));
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->name, c.name);
        EXPECT_EQ(tex->width(), c.width);
        EXPECT_EQ(tex->height(), c.height);
        // Row 0 is the bottom one: stripes.png is blue there and red in its top row, so a picture
        // loaded upside down fails.
        EXPECT_TRUE(Near(tex->GetPixel(0, 0), c.bottomLeft, 3));
        EXPECT_TRUE(Near(tex->GetPixel(0, c.height - 1), c.topLeft, 3));
    }
    EXPECT_TRUE(Log::Lines().empty());
}

struct ScreenshotTest : BackendTest {
    void SetUp() override {
        BackendTest::SetUp();
        // clearColor is shared by the whole program, so the old value is kept for TearDown.
        saved = Renderer::clearColor;
        Renderer::clearColor = {0, 0, 0, 1};
        std::string error;
        fe = FrontEnd::CreateHeadless(64, 48, error);
        ASSERT_NE(fe, nullptr) << error;
        // Bottom half blue, top half green, so an upside-down upload shows.
        tex.reset(Texture::Create(4, 4, "tex"));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                tex->SetPixel(x, y, y < 2 ? 0xff0000ffu : 0xff00ff00u);
        tex->Apply();
    }
    void TearDown() override {
        Renderer::clearColor = saved;
        BackendTest::TearDown();
    }
    // Draws the list with the headless front end, writes it to shot.png and decodes that file
    // again. The result is null when the file cannot be loaded, which callers check first; each
    // shot overwrites the one before.
    std::unique_ptr<Texture> Shoot(const DrawList& list) {
        const std::string path = Temp("shot.png");
        EXPECT_TRUE(fe->Screenshot(list, path));
        return std::unique_ptr<Texture>(Assets::LoadPicture(path));
    }
    Color saved;
    std::unique_ptr<FrontEnd> fe;
    std::unique_ptr<Texture> tex;
};

TEST_F(ScreenshotTest, HeadlessScreenshotShowsItemsInOrder) {
    // The two overlap from 24 to 40 in both directions. The pixel at (36, 36) lies there, in the
    // texture's blue half, so it is red or blue depending on which item comes later in the list.
    const DrawItem textured = Quad(8, 8, 40, 40, {1, 1, 1, 1}, tex.get());
    const DrawItem red = Quad(24, 24, 56, 44, {1, 0, 0, 1});
    struct Case {
        DrawList list;
        uint32_t overlap;
    } cases[] = {
        {{textured, red}, 0xffff0000u},
        {{red, textured}, 0xff0000ffu}, // the texture's lower half lies over the red
    };
    for (const Case& c : cases) {
        std::unique_ptr<Texture> shot = Shoot(c.list);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->width(), 64);
        ASSERT_EQ(shot->height(), 48);
        EXPECT_TRUE(Near(ScreenPixel(*shot, 2, 2), 0xff000000u));   // background
        EXPECT_TRUE(Near(ScreenPixel(*shot, 12, 10), 0xff00ff00u)); // texture top: its top row
        EXPECT_TRUE(Near(ScreenPixel(*shot, 12, 38), 0xff0000ffu)); // texture bottom
        EXPECT_TRUE(Near(ScreenPixel(*shot, 50, 42), 0xffff0000u)); // red alone
        EXPECT_TRUE(Near(ScreenPixel(*shot, 36, 36), c.overlap));   // both
        EXPECT_TRUE(Near(ScreenPixel(*shot, 58, 46), 0xff000000u));
    }
}

TEST_F(ScreenshotTest, ClipTintAndBlendApply) {
    Renderer::clearColor = {0, 0, 1, 1};
    DrawItem clipped = Quad(0, 0, 64, 48, {1, 1, 0, 1});
    clipped.clip = true;
    // The rectangle is x, y, width, height: it covers columns 4 to 13 and rows 6 to 13. So (13,
    // 13) is the last pixel inside, while (14, 13) and (3, 6) still show the blue background.
    clipped.clipRect = {4, 6, 10, 8};
    DrawItem empty = Quad(0, 0, 64, 48, {1, 1, 1, 1});
    empty.clip = true;
    // A width of 0 is an empty clip, not a missing one; taken as missing, this white quad would
    // cover the screen.
    empty.clipRect = {20, 20, 0, 10};
    // Half-clear white over blue mixes red and green to 0.5 x 255 = 128 and leaves blue at 255,
    // hence 0xff8080ff below.
    const DrawList list = {clipped, empty, Quad(30, 0, 64, 20, {1, 1, 1, 0.5f}),
                           Quad(30, 30, 64, 48, {1, 1, 1, 1}, tex.get()),
                           Quad(30, 30, 64, 48, {1, 0, 0, 0.0f})};
    std::unique_ptr<Texture> shot = Shoot(list);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Near(ScreenPixel(*shot, 4, 6), 0xffffff00u));
    EXPECT_TRUE(Near(ScreenPixel(*shot, 13, 13), 0xffffff00u));
    EXPECT_TRUE(Near(ScreenPixel(*shot, 14, 13), 0xff0000ffu));
    EXPECT_TRUE(Near(ScreenPixel(*shot, 3, 6), 0xff0000ffu));
    EXPECT_TRUE(Near(ScreenPixel(*shot, 20, 25), 0xff0000ffu));    // an empty clip draws nothing
    EXPECT_TRUE(Near(ScreenPixel(*shot, 40, 10), 0xff8080ffu, 8)); // half white over blue
    EXPECT_TRUE(Near(ScreenPixel(*shot, 40, 46), 0xff0000ffu));    // clear red changes nothing
}

TEST_F(ScreenshotTest, ChangedTexturesAreUploadedAgain) {
    const DrawList list = {Quad(0, 0, 64, 48, {1, 1, 1, 1}, tex.get())};
    std::unique_ptr<Texture> before = Shoot(list);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(Near(ScreenPixel(*before, 5, 2), 0xff00ff00u));
    // Row 3 is the top one and covers screen rows 0 to 11 of the 48, so the pixel at (5, 2) must
    // turn from green to red.
    for (int x = 0; x < 4; ++x)
        tex->SetPixel(x, 3, 0xffff0000u);
    tex->Apply();
    std::unique_ptr<Texture> after = Shoot(list);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(Near(ScreenPixel(*after, 5, 2), 0xffff0000u));
    // A new texture of another size in its place, even at the same address, is uploaded afresh.
    tex.reset();
    // The old texture is freed first, so the new one may get its address; pixels kept by address
    // alone would then show the old picture.
    tex.reset(Texture::Create(2, 2, "again"));
    tex->Fill(0xffffffffu);
    std::unique_ptr<Texture> again = Shoot({Quad(0, 0, 64, 48, {1, 1, 1, 1}, tex.get())});
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Near(ScreenPixel(*again, 5, 2), 0xffffffffu));
}

TEST_F(ScreenshotTest, ResizeAndBadPaths) {
    fe->Resize(32, 16);
    EXPECT_EQ(Screen::width, 32);
    EXPECT_EQ(Screen::height, 16);
    std::unique_ptr<Texture> shot = Shoot({Quad(0, 0, 8, 8, {1, 0, 0, 1})});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 32);
    EXPECT_EQ(shot->height(), 16);
    EXPECT_TRUE(Near(ScreenPixel(*shot, 1, 1), 0xffff0000u));
    // Fails only for a headless front end whose DPI is not 160.
    EXPECT_FALSE(fe->IsHeadless() && fe->DisplayDpi() != 160);

    Log::Clear();
    // A path in a missing folder has to give false and one log line; the log is cleared just
    // before so that the count is this call's.
    EXPECT_FALSE(fe->Screenshot({}, Temp("no/such/dir/shot.png")));
    EXPECT_EQ(Log::Lines().size(), 1u);
    std::string error;
    EXPECT_EQ(FrontEnd::CreateHeadless(0, 10, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(BackendTest, TextBecomesWhiteGlyphsWithCoverage) {
    TextRasterizer* text = TextRasterizer::Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Render("", 24, false, 0, TextAlign::Left), nullptr);

    // The number before the alignment limits the width in pixels and 0 sets no limit: at 80 the
    // same words break into two lines.
    std::unique_ptr<Texture> one(text->Render("Hello World", 24, false, 0, TextAlign::Left));
    std::unique_ptr<Texture> two(text->Render("Hello\nWorld", 24, true, 0, TextAlign::Center));
    std::unique_ptr<Texture> wrapped(text->Render("Hello World", 24, false, 80, TextAlign::Right));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(two->height(), one->height() * 3 / 2);
    EXPECT_LT(two->width(), one->width());
    EXPECT_GT(wrapped->height(), one->height() * 3 / 2);
    int covered = 0;
    for (uint32_t p : two->Pixels()) {
        // Fully clear pixels may hold any colour; the others must be pure white, so that the shape
        // is in the alpha alone.
        if (p >> 24 == 0) continue;
        ++covered;
        EXPECT_EQ(p & 0xffffffu, 0xffffffu);
    }
    // Without this a wholly clear texture would pass the loop.
    EXPECT_GT(covered, 50);
    EXPECT_EQ(text->Render("x", 0, false, 0, TextAlign::Left), nullptr);
}

namespace {
// SDL's stand-in video driver: a real window front end with nothing on screen.
struct WindowTest : BackendTest {
    void SetUp() override {
        BackendTest::SetUp();
        video = std::make_unique<tess::testing::DummyVideo>();
    }
    void TearDown() override {
        video.reset();
        BackendTest::TearDown();
    }
    std::unique_ptr<tess::testing::DummyVideo> video;
};
} // namespace

TEST_F(WindowTest, WithoutADisplayThereIsNoWindowButAMessage) {
    // A driver name SDL does not know makes its video start fail, whatever displays the machine
    // has.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::string error;
    EXPECT_EQ(FrontEnd::CreateWindowed(320, 200, error), nullptr);
    EXPECT_NE(error.find("No display"), std::string::npos) << error;
}

TEST_F(WindowTest, NoDisplayIsRefusedEvenThoughSdlCouldFakeOne) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine may have a console";
    struct Env {
        const char* name;
        std::string value;
        bool set;
    } env[] = {
        {"SDL_VIDEODRIVER", "", false}, {"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}};
    for (Env& e : env) {
        // The value is copied, since getenv's pointer need not stay valid after unsetenv, and set
        // tells an empty variable from a missing one.
        if (const char* v = std::getenv(e.name)) e.value = v, e.set = true;
        unsetenv(e.name);
    }
    std::string error;
    EXPECT_EQ(FrontEnd::CreateWindowed(320, 200, error), nullptr);
    EXPECT_NE(error.find("No display"), std::string::npos) << error;
    // The checks above are EXPECTs, which go on after a failure, so the variables are put back
    // either way.
    for (const Env& e : env)
        if (e.set) setenv(e.name, e.value.c_str(), 1);
}

TEST_F(WindowTest, MouseAndFirstFingerDriveThePointerWithYUp) {
    std::string error;
    std::unique_ptr<FrontEnd> fe = FrontEnd::CreateWindowed(320, 200, error);
    if (!fe) GTEST_SKIP() << "no dummy video driver: " << error;
    EXPECT_FALSE(fe->IsHeadless());
    EXPECT_EQ(Screen::width, 320);
    EXPECT_EQ(Screen::height, 200);
    EXPECT_GE(fe->DisplayDpi(), 0.0f);
    ASSERT_TRUE(fe->PumpEvents()); // whatever the window's own creation queued

    using F = SyntheticEvents::Finger;
    // The steps build on one another, so their order matters. Expected y counts up from the bottom
    // of the 200-high window: a mouse y of 20 becomes 180. Fingers come as fractions of the
    // window: (0.5, 0.25) is x 160 and y 200 - 50 = 150.
    struct Step {
        const char* what;
        std::function<void()> push;
        float x, y;
        bool held, down, up;
    } steps[] = {
        {"motion", [] { SyntheticEvents::MouseMotion(10, 20); }, 10, 180, false, false, false},
        {"press", [] { SyntheticEvents::MouseButton(true, 30, 50); }, 30, 150, true, true, false},
        {"touch copy ignored",
         [] {
             // The last argument marks mouse events that are copies of a touch. They must neither
             // release the held button nor move the pointer.
             SyntheticEvents::MouseButton(false, 99, 99, true);
             SyntheticEvents::MouseMotion(99, 99, true);
         },
         30, 150, true, false, false},
        {"release", [] { SyntheticEvents::MouseButton(false, 40, 60); }, 40, 140, false, false,
         true},
        {"finger down", [] { SyntheticEvents::Touch(F::Down, 7, 0.5f, 0.25f); }, 160, 150, true,
         true, false},
        {"finger moves", [] { SyntheticEvents::Touch(F::Motion, 7, 0.25f, 0.5f); }, 80, 100, true,
         false, false},
        // A second finger, even one that lands and lifts between two frames, starts a gesture:
        // the first finger's press ends there, and it presses nothing again until it lifts.
        {"second finger ends the press",
         [] {
             // The pointer stays at the first finger's 80, 100 and does not jump to the second's
             // place.
             SyntheticEvents::Touch(F::Down, 8, 0.9f, 0.9f);
             SyntheticEvents::Touch(F::Up, 8, 0.9f, 0.9f);
         },
         80, 100, false, false, true},
        {"first finger moves on, pressing nothing",
         [] { SyntheticEvents::Touch(F::Motion, 7, 0.5f, 0.25f); }, 160, 150, false, false, false},
        {"finger up", [] { SyntheticEvents::Touch(F::Up, 7, 0.5f, 0.25f); }, 160, 150, false, false,
         false},
        {"a finger down again presses", [] { SyntheticEvents::Touch(F::Down, 9, 0.25f, 0.5f); }, 80,
         100, true, true, false},
        {"the wheel",
         [] {
             // Finger 9 lifts in the same frame, which gives the release expected here; the wheel
             // itself moves no pointer and presses nothing.
             SyntheticEvents::Touch(F::Up, 9, 0.25f, 0.5f);
             SyntheticEvents::Wheel(2);
             SyntheticEvents::Wheel(-0.5f);
         },
         80, 100, false, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Drops the press and release marks of the step before but keeps the held state and the
        // position, which the next step relies on.
        Input::EndFrame();
        s.push();
        ASSERT_TRUE(fe->PumpEvents());
        EXPECT_FLOAT_EQ(Input::mousePosition().x, s.x);
        EXPECT_FLOAT_EQ(Input::mousePosition().y, s.y);
        EXPECT_EQ(Input::GetMouseButton(0), s.held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.up);
    }
    // Wheel turns within one frame add up: 2 - 0.5 = 1.5. No EndFrame has run since the last step,
    // so the sum is still there.
    EXPECT_FLOAT_EQ(Input::WheelSteps(), 1.5f);

    // Keys: the game's own keys by SDL's names, any other key as Other, held repeats ignored.
    struct KeyStep {
        const char* name;
        bool repeat;
        Key expect;
        bool down;
    } keys[] = {{"Escape", false, Key::Escape, true},
                {"AC Back", false, Key::Back, true},
                {"F3", false, Key::F3, true},
                {"F3", true, Key::F3, false},
                {"A", false, Key::Other, true}};
    for (const KeyStep& k : keys) {
        SCOPED_TRACE(k.name);
        Input::EndFrame();
        SyntheticEvents::KeyDown(k.name, k.repeat);
        ASSERT_TRUE(fe->PumpEvents());
        // The repeated F3 must not count: the mark of the real press was dropped by EndFrame, so a
        // true here could come only from the repeat.
        EXPECT_EQ(Input::GetKeyDown(k.expect), k.down);
    }
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "a key counts in its own frame only";

    // Files dropped onto the window reach the game as paths, for that frame only.
    SyntheticEvents::DropFile("/tmp/Été à la mer.png");
    SyntheticEvents::DropFile("second.jpg");
    ASSERT_TRUE(fe->PumpEvents());
    EXPECT_EQ(Input::DroppedFiles(),
              (std::vector<std::string>{"/tmp/Été à la mer.png", "second.jpg"}));
    Input::EndFrame();
    EXPECT_TRUE(Input::DroppedFiles().empty());

    SyntheticEvents::WindowSizeChanged(640, 360);
    ASSERT_TRUE(fe->PumpEvents());
    EXPECT_EQ(Screen::width, 640);
    EXPECT_EQ(Screen::height, 360);
    SyntheticEvents::Quit();
    // False is PumpEvents' answer when the window is asked to close.
    EXPECT_FALSE(fe->PumpEvents());
}

// The system ending the app closes it as the window's close button does, so the game in play is
// kept on the way out.
TEST_F(WindowTest, TheSystemEndingTheAppClosesItAsTheWindowDoes) {
    std::string error;
    std::unique_ptr<FrontEnd> fe = FrontEnd::CreateWindowed(80, 60, error);
    if (!fe) GTEST_SKIP() << "no dummy video driver: " << error;
    ASSERT_TRUE(fe->PumpEvents());
    ASSERT_TRUE(SyntheticEvents::AppTerminating());
    EXPECT_FALSE(fe->PumpEvents());
}

TEST_F(WindowTest, WindowScreenshotIsWhatWasDrawn) {
    std::string error;
    std::unique_ptr<FrontEnd> fe = FrontEnd::CreateWindowed(80, 60, error);
    if (!fe) GTEST_SKIP() << "no dummy video driver: " << error;
    // Another size than at creation, so that the shot's 96 x 64 can come only from the resize.
    fe->Resize(96, 64);
    EXPECT_EQ(Screen::width, 96);
    EXPECT_EQ(Screen::height, 64);
    const Color saved = Renderer::clearColor;
    Renderer::clearColor = {0, 0, 0, 1};
    const DrawList list = {Quad(0, 0, 16, 16, {0, 1, 0, 1})};
    fe->Present(list);
    ASSERT_TRUE(fe->Screenshot(list, Temp("window.png")));
    Renderer::clearColor = saved;
    std::unique_ptr<Texture> shot(Assets::LoadPicture(Temp("window.png")));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 96);
    EXPECT_EQ(shot->height(), 64);
    // Inside the 16 x 16 square at the top left; in an upside-down shot the square would lie at
    // the bottom and this pixel be black.
    EXPECT_TRUE(Near(ScreenPixel(*shot, 4, 4), 0xff00ff00u));
    EXPECT_TRUE(Near(ScreenPixel(*shot, 40, 40), 0xff000000u));
}

TEST(WindowPixels, WindowPointsBecomeDrawablePixels) {
    // Each ratio is drawable pixels over window points, 1920 / 1280 = 1.5 for one. With zeros on
    // either side it falls back to 1, which avoids dividing by zero and a scale of zero.
    struct Case {
        int windowW, windowH, pixelsW, pixelsH;
        float rx, ry;
    } cases[] = {
        {1280, 720, 1280, 720, 1, 1},  // an ordinary display
        {1280, 720, 2560, 1440, 2, 2}, // a high-density one counting in points
        {1280, 720, 1920, 1080, 1.5f, 1.5f},
        {0, 0, 640, 480, 1, 1}, // a window not yet sized: no ratio to go by
        {640, 480, 0, 0, 1, 1}, // no drawable size reported
    };
    for (const Case& c : cases) {
        float rx = 0, ry = 0;
        WindowFrontEnd::PixelRatio(c.windowW, c.windowH, c.pixelsW, c.pixelsH, rx, ry);
        EXPECT_FLOAT_EQ(rx, c.rx) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(ry, c.ry) << c.windowW << "x" << c.windowH;
    }
}

TEST(WindowRenderer, OnlyAMachineWithoutAGpuOrToldSoSkipsOpenGl) {
    // In these cases a variable that is unset, empty or 0 leaves the choice to the machine, where
    // no GPU means software. Set to 1 or true, it forces software even with a GPU; a 0 does not
    // force the GPU on a machine without one.
    struct Case {
        const char* forced; // LIBGL_ALWAYS_SOFTWARE
        bool gpu;
        bool software;
    } cases[] = {
        {nullptr, true, false}, // a desktop with a GPU keeps the accelerated renderer
        {"", true, false},      {"0", true, false},
        {nullptr, false, true}, // a virtual display on a server: only a CPU rasteriser
        {"0", false, true},     {"1", true, true}, // Mesa told to rasterise on the processor
        {"true", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFrontEnd::OnlySoftwareOpenGl(c.forced, c.gpu), c.software)
            << (c.forced ? c.forced : "(unset)") << " gpu " << c.gpu;
}
