/*
 * Tests the renderer from scene to pixels: cameras draw coloured and textured quads into small
 * targets, and the tests compare single pixels with values worked out by hand. Other tests check
 * the draw list built for the screen, the mapping between pixels and world, raycasts and reading
 * pixels back. The scene, the screen size, the active target and the thread count are global, so
 * the fixture resets them around each test. Quads hold raw pointers to materials and textures that
 * the fixture owns, so the scene is emptied before those are freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/SoftwareRaster.h"

using namespace tess;

namespace {

// Pixels are packed with alpha in the top byte, then red, green and blue.
constexpr uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00ff00;

struct RenderTest : ::testing::Test {
    // Held through unique_ptr so that growing the vector moves only the pointers; the raw material
    // pointers already handed to quads stay valid.
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture>> textures;

    void SetUp() override {
        Engine::Reset();
        // At 100 x 100, a camera without a target shows 100 units of height, one pixel per unit,
        // which keeps the expected positions easy to work out.
        Screen::width = 100;
        Screen::height = 100;
    }
    void TearDown() override {
        // Empties the scene first, since the fixture's materials and textures are destroyed right
        // after this.
        Engine::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        RenderTarget::active = nullptr;
        SoftwareRaster::threadOverride = 0;
    }

    Material* Solid(Color c) {
        materials.push_back(std::make_unique<Material>(SolidColorShader()));
        materials.back()->color = c;
        return materials.back().get();
    }
    // A camera of one world unit per target pixel, looking at the target's centre from z -10.
    Camera* MakeCamera(RenderTarget* target, Vec3 at = {0, 0, -10}) {
        Object* o = Object::Create("Cam");
        o->localPosition = at;
        auto* cam = o->AddComponent<Camera>();
        cam->target = target;
        // The orthographic size is half the visible height: 4 for a target 8 pixels high, which
        // gives 8 units on 8 pixels.
        cam->orthographicSize = float(target ? target->height() : Screen::height) / 2;
        return cam;
    }
    Object* Quad(Material* m, Vec3 pos, Vec3 scale, Object* parent = nullptr) {
        Object* o = Object::Create("Quad", parent);
        o->localPosition = pos;
        o->localScale = scale;
        o->AddComponent<QuadRenderer>()->material = m;
        return o;
    }
};

TEST_F(RenderTest, DrawsBackToFrontByDepthWithStraightAlphaBlending) {
    RenderTarget rt(8, 8);
    Camera* cam = MakeCamera(&rt);
    // The front quad comes first in the hierarchy: depth decides, not order.
    Quad(Solid({0, 0, 1, 0.5f}), {1, 0, -1}, {4, 4, 1});
    // The camera looks from z -10 towards larger z, so this quad at z 0 lies behind the blue one
    // at z -1 and is drawn first.
    Quad(Solid({1, 0, 0, 1}), {-1, 0, 0}, {4, 4, 1});
    // Equal depth: the later one in hierarchy order lies on top.
    Quad(Solid({0, 1, 0, 1}), {-3, 3, 2}, {2, 2, 1});
    Quad(Solid({1, 0, 0, 1}), {-3, 3, 2}, {2, 2, 1});
    Renderer::RenderCamera(*cam);

    // x in target pixels: red covers 1..4, blue 3..6, rows 2..5.
    EXPECT_EQ(rt.GetPixel(1, 3), kRed);
    // Half of 255 rounds to 0x80 in both red and blue, and the result is opaque because the red
    // below is.
    EXPECT_EQ(rt.GetPixel(3, 3), 0xff800080u); // half blue over red
    // With straight alpha the colour stays full blue and only the alpha is halved; premultiplied
    // output would hold 0x80 in the blue byte too.
    EXPECT_EQ(rt.GetPixel(5, 3), 0x800000ffu); // half blue over the transparent background
    EXPECT_EQ(rt.GetPixel(7, 3), 0u);
    // The two equal quads cover world x -4 to -2 and y 2 to 4, which are columns 0 and 1 and rows
    // 6 and 7: row 0 is the bottom of the target.
    EXPECT_EQ(rt.GetPixel(0, 7), kRed);

    cam->background = {1, 1, 1, 1};
    // The white background must not show while clearing is off, so the green fill survives where
    // no quad lies.
    cam->clearTarget = false;
    rt.Fill(kGreen);
    Renderer::RenderCamera(*cam);
    EXPECT_EQ(rt.GetPixel(7, 3), kGreen) << "a target that is not cleared keeps its pixels";
    cam->clearTarget = true;
    Renderer::RenderCamera(*cam);
    EXPECT_EQ(rt.GetPixel(7, 3), 0xffffffffu);
}

// Quads meeting along an edge, whether it falls on pixel centres or between them, along x or y.
TEST_F(RenderTest, QuadsSharingAnEdgeLeaveNoGapAndNoOverlap) {
    struct Case {
        float edge; // world position of the shared edge; target pixel centres sit at k + 0.5 - 10
        bool vertical;
    };
    // Centres sit at k + 0.5 - 10, so 0.5 and -3.5 fall exactly on one (k = 10 and k = 6), while
    // 0.25 and 2.75 fall between two.
    for (Case c : {Case{0.5f, true}, Case{0.25f, true}, Case{-3.5f, false}, Case{2.75f, false}}) {
        // Drops the quads and the camera of the previous case, whose target no longer exists.
        Engine::Reset();
        RenderTarget rt(20, 20);
        Camera* cam = MakeCamera(&rt);
        const float lo = c.edge - 2.5f, hi = c.edge + 3.25f;
        // The long side is 30 against a target of 20, so only the shared edge and the two outer
        // edges are in view.
        Vec3 sizeA = c.vertical ? Vec3{2.5f, 30, 1} : Vec3{30, 2.5f, 1};
        Vec3 sizeB = c.vertical ? Vec3{3.25f, 30, 1} : Vec3{30, 3.25f, 1};
        float ca = c.edge - 1.25f, cb = c.edge + 1.625f;
        Quad(Solid({1, 0, 0, 0.5f}), c.vertical ? Vec3{ca, 0, 0} : Vec3{0, ca, 0}, sizeA);
        Quad(Solid({0, 1, 0, 0.5f}), c.vertical ? Vec3{cb, 0, 0} : Vec3{0, cb, 0}, sizeB);
        Renderer::RenderCamera(*cam);
        for (int k = 0; k < 20; ++k) {
            const float centre = float(k) + 0.5f - 10;
            // Each quad owns its lower edge but not its upper one. For edge 0.5 the first spans -2
            // to 0.5 and takes pixels 8 and 9; the second spans 0.5 to 3.75 and takes 10 to 13,
            // the centre on the edge included. Both are half transparent, so an overlap would show
            // as a blend and a gap as 0.
            const uint32_t want = centre >= lo && centre < c.edge   ? 0x80ff0000u
                                  : centre >= c.edge && centre < hi ? 0x8000ff00u
                                                                    : 0u;
            const uint32_t got = c.vertical ? rt.GetPixel(k, 7) : rt.GetPixel(7, k);
            EXPECT_EQ(got, want) << "edge " << c.edge << " pixel " << k;
        }
    }
}

TEST_F(RenderTest, RotatedQuadCoversItsInsideOnly) {
    RenderTarget rt(20, 20);
    Camera* cam = MakeCamera(&rt);
    Object* q = Quad(Solid({1, 0, 0, 1}), {0, 0, 0}, {10, 10, 1});
    q->localRotation = 45;
    Renderer::RenderCamera(*cam);
    EXPECT_EQ(rt.GetPixel(10, 10), kRed);
    // This pixel's centre is (0.5, 6.5) from the middle. In a diamond the two distances may add up
    // to 7.07, and here they make 7.0, just inside.
    EXPECT_EQ(rt.GetPixel(10, 16), kRed); // within the diamond's top half-diagonal of 7.07
    // Its centre is 5.5 away on both axes, 11 in sum, so it is outside the diamond although inside
    // the box around it.
    EXPECT_EQ(rt.GetPixel(15, 15), 0u);   // a corner of the bounding box
    EXPECT_EQ(rt.GetPixel(10, 18), 0u);
}

TEST_F(RenderTest, PlainTexturedShaderWrapsScaledCoordinatesAndTints) {
    textures.push_back(std::make_unique<Texture>(2, 2));
    Texture* t = textures.back().get();
    t->SetPixel(0, 0, kRed);
    t->SetPixel(1, 0, kGreen);
    t->SetPixel(0, 1, kBlue);
    t->SetPixel(1, 1, 0xffffffff);

    struct Case {
        Vec2 uv;
        uint32_t want;
    };
    // Only the fraction of a coordinate counts, taken downwards: -0.25 becomes 0.75 and picks
    // column 1, and 1.0 becomes 0 and picks column 0. For (2.75, -1.5) the fractions 0.75 and 0.5
    // give texel (1, 1), white. NaN and a huge value must still land on a real texel.
    for (Case c :
         {Case{{0.1f, 0.1f}, kRed}, Case{{0.6f, 0.1f}, kGreen}, Case{{0.1f, 0.9f}, kBlue},
          Case{{1.0f, 0.0f}, kRed}, Case{{-0.25f, 0.0f}, kGreen}, Case{{2.75f, -1.5f}, 0xffffffff},
          Case{{-3.0f, 1.5f}, kBlue}, Case{{std::nanf(""), 1e30f}, kRed}})
        EXPECT_EQ(SampleWrap(t, c.uv).ToArgb(), c.want) << c.uv.x << "," << c.uv.y;
    // Without a texture the sample is white, so a tint multiplied by it comes out unchanged.
    EXPECT_EQ(SampleWrap(nullptr, {0.3f, 0.3f}), (Color{1, 1, 1, 1}));

    // Scale 2 tiles the picture twice across the quad; the offset shifts it by one texel.
    RenderTarget rt(8, 8);
    Camera* cam = MakeCamera(&rt);
    Material* m = materials.emplace_back(std::make_unique<Material>(PlainTexturedShader())).get();
    m->SetMainTexture(t);
    m->SetTextureScale("_MainTex", {2, 2});
    m->SetTextureOffset("_MainTex", {0.5f, 0});
    m->color = {1, 1, 1, 0.5f};
    Quad(m, {0, 0, 0}, {4, 4, 1});
    Renderer::RenderCamera(*cam);
    EXPECT_TRUE(PlainTexturedShader()->plainTextured);
    // The quad covers pixels 2 to 5. The first pixel centre has u 0.125, which becomes 0.125 * 2 +
    // 0.5 = 0.75, the green column; the next becomes 1.25, wraps to 0.25 and is red. The third row
    // has v 0.625 * 2 = 1.25, so it repeats the first. The tint's alpha gives the 0x80.
    const uint32_t row0[] = {0x8000ff00, 0x80ff0000, 0x8000ff00, 0x80ff0000};
    const uint32_t row1[] = {0x80ffffff, 0x800000ff, 0x80ffffff, 0x800000ff};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(rt.GetPixel(2 + x, 2), row0[x]) << x;
        EXPECT_EQ(rt.GetPixel(2 + x, 3), row1[x]) << x;
        EXPECT_EQ(rt.GetPixel(2 + x, 4), row0[x]) << x;
    }
    // The generic fragment path agrees with the fast one.
    EXPECT_EQ(PlainTexturedShader()->fragment(*m, {0.1f, 0.6f}).ToArgb(), 0x8000ff00u);
}

TEST_F(RenderTest, OffscreenDrawsEnabledTargetCamerasThroughTheirLayerMask) {
    RenderTarget drawn(4, 4), idle(4, 4);
    Camera* cam = MakeCamera(&drawn);
    // The camera draws this one layer only. The green quad is nearer and would cover the middle of
    // the target if the mask were ignored.
    cam->layerMask = Layers::Mask(Layers::PieceDrawing);
    Camera* off = MakeCamera(&idle);
    off->enabled = false;
    Quad(Solid({1, 0, 0, 1}), {0, 0, 0}, {10, 10, 1})->layer = Layers::PieceDrawing;
    Quad(Solid({0, 1, 0, 1}), {0, 0, -1}, {2, 2, 1}); // the default layer: not on this mask
    Object* hidden = Quad(Solid({0, 0, 1, 1}), {0, 0, -2}, {10, 10, 1});
    hidden->layer = Layers::PieceDrawing;
    // This quad is on the right layer and nearest of all, so if inactive objects were drawn the
    // whole target would be blue.
    hidden->SetActive(false);
    // A disabled camera must not even clear its target, so the fill is expected to remain.
    idle.Fill(kBlue);
    Renderer::RenderOffscreen();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(drawn.GetPixel(x, y), kRed) << x << "," << y;
    EXPECT_EQ(idle.GetPixel(0, 0), kBlue);
}

TEST_F(RenderTest, FailingFragmentOnAWorkerReachesTheCallerAndOffscreenLogsIt) {
    // Static because the material keeps a pointer to the shader and is destroyed only with the
    // fixture, after this function has returned.
    static const Shader failing{"Failing",
                                [](const Material&, Vec2 uv) -> Color {
                                    // On 256 rows this fails for the lowest 13, whose centres lie
                                    // below 12.8.
                                    if (uv.y < 0.05f) throw std::runtime_error("bad fragment");
                                    return {1, 1, 1, 1};
                                },
                                false};
    SoftwareRaster::threadOverride = 4; // the failing bottom rows lie in a worker's band
    RenderTarget rt(64, 256);
    Camera* cam = MakeCamera(&rt);
    Material* m = materials.emplace_back(std::make_unique<Material>(&failing)).get();
    Quad(m, {0, 0, 0}, {64, 256, 1});
    // An exception that leaves a thread's function ends the whole program, so the worker has to
    // hand it over for the calling thread to throw.
    EXPECT_THROW(Renderer::RenderCamera(*cam), std::runtime_error);
    Log::Clear();
    // The camera is enabled and has a target, so the offscreen pass draws it and meets the same
    // failure. Here it has to end as a single log line, not as an exception.
    Renderer::RenderOffscreen();
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("bad fragment"), std::string::npos);
}

TEST_F(RenderTest, ReadPixelsCopiesFromTheActiveTargetAndSkipsOutside) {
    RenderTarget rt(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            rt.SetPixel(x, y, 0xff000000u | uint32_t(y * 16 + x));
    Texture dst(3, 3);
    Log::Clear();
    ReadPixels(dst, Rect{0, 0, 3, 3}, 0, 0);
    EXPECT_EQ(dst.GetPixel(0, 0), 0u) << "no active target: nothing read";
    EXPECT_FALSE(Log::Lines().empty());

    RenderTarget::active = &rt;
    // Source (2, 1) goes to destination (1, 0), so every copied pixel comes from one column and
    // one row further on. Destination (2, 2) would need source (3, 3), which is outside the 4 x 3
    // target and leaves the pixel as it was.
    ReadPixels(dst, Rect{2, 1, 3, 3}, 1, 0);
    EXPECT_EQ(dst.GetPixel(1, 0), 0xff000012u); // source (2, 1)
    EXPECT_EQ(dst.GetPixel(2, 1), 0xff000023u); // source (3, 2)
    EXPECT_EQ(dst.GetPixel(2, 2), 0u);          // source row 3 does not exist
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);          // left of the destination offset
    {
        // The target is destroyed at the end of this block while it is still the active one; the
        // pointer must not be left dangling.
        RenderTarget gone(2, 2);
        RenderTarget::active = &gone;
    }
    EXPECT_EQ(RenderTarget::active, nullptr) << "a released target stops being active";
}

TEST_F(RenderTest, RenderTargetOfNoSizeIsRefusedWithALogLine) {
    // A zero width and a negative height, each refused on its own.
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}}) {
        Log::Clear();
        EXPECT_EQ(RenderTarget::Create(w, h, "rTex"), nullptr);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("rTex"), std::string::npos);
    }
    // Create returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<RenderTarget> ok(RenderTarget::Create(3, 2, "ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->width() * ok->height(), 6);
}

TEST_F(RenderTest, MainCameraMapsScreenPixelsToWorldAndBack) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* notMain = MakeCamera(nullptr);
    // Made before the real main camera and marked as main, so the search has to pass over it
    // because it is disabled.
    Camera* disabled = MakeCamera(nullptr);
    disabled->isMain = true;
    disabled->enabled = false;
    Camera* cam = MakeCamera(nullptr, {30, -20, -50});
    cam->isMain = true;
    cam->orthographicSize = 25; // 100 pixels high: two pixels per unit
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_NE(Camera::main(), notMain);
    EXPECT_EQ(cam->ScreenToWorld({50, 50, 0}), (Vec3{30, -20, -50}));
    // Fifty pixels left of the middle are 25 units at two pixels per unit: 30 - 25 = 5 in x, and
    // -20 + 25 = 5 in y. Screen y counts upwards here, and z comes out at the camera's own depth.
    EXPECT_EQ(cam->ScreenToWorld({0, 100, 0}), (Vec3{5, 5, -50}));
    // The z of a screen point is the distance from the camera: 0 - (-50) = 50.
    EXPECT_EQ(cam->WorldToScreen({5, 5, 0}), (Vec3{0, 100, 50}));
    cam->object()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, RaycastFindsTheNearestEnabledColliderOffTheIgnoredLayer) {
    Camera* cam = MakeCamera(nullptr, {0, 0, -100});
    cam->isMain = true;
    auto box = [](Vec3 pos, Vec3 scale) {
        Object* o = Object::Create("Box");
        o->localPosition = pos;
        o->localScale = scale;
        return o->AddComponent<BoxCollider>();
    };
    BoxCollider* back = box({0, 0, 0}, {20, 20, 1});
    BoxCollider* front = box({5, 0, -6}, {10, 10, 1});
    // The centre is in the box's own units and scales with it: 0.4 * 10 moves the middle from x 5
    // to 9.
    front->center = {0.4f, 0}; // the box spans world x 4..14
    // One pixel is one unit and the middle is pixel 50, so these look at world x 6, inside both
    // boxes, and x -5, which only the back box covers.
    const Vec3 onBoth{56, 50, 0}, onBackOnly{45, 50, 0};

    auto hit = Raycast(onBoth);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, front);
    // Measured from the camera at z -100 to the box's position at z -6, not to its front face.
    EXPECT_FLOAT_EQ(hit->distance, 94);
    hit = Raycast(onBackOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, back);
    EXPECT_FLOAT_EQ(hit->distance, 100);
    EXPECT_FALSE(Raycast({95, 50, 0})) << "outside every box";

    front->enabled = false;
    EXPECT_EQ(Raycast(onBoth)->collider, back);
    front->enabled = true;
    front->object()->layer = Layers::IgnoreRaycast;
    EXPECT_EQ(Raycast(onBoth)->collider, back);
    back->object()->SetActive(false);
    EXPECT_FALSE(Raycast(onBoth));
    cam->enabled = false;
    // The back box is switched on again so that only the disabled camera can explain the miss.
    back->object()->SetActive(true);
    EXPECT_FALSE(Raycast(onBoth)) << "no main camera";
}

TEST_F(RenderTest, ScreenListHasTheWorldInScreenPixelsThenTheOverlays) {
    static bool overlayOn = false;
    static bool added = false;
    // An overlay stays registered for the rest of the process, so it is added only once even if
    // the test is repeated. The flag keeps it from adding its mark to the lists of other tests.
    if (!added) {
        Renderer::AddOverlay([](DrawList& out) {
            if (!overlayOn) return;
            DrawItem mark;
            mark.color = {0, 0, 0, 1};
            out.push_back(mark);
        });
        added = true;
    }
    overlayOn = true;
    Camera* cam = MakeCamera(nullptr); // screen 100 x 100, one pixel per unit
    cam->isMain = true;
    textures.push_back(std::make_unique<Texture>(2, 2));
    Material* m = materials.emplace_back(std::make_unique<Material>(PlainTexturedShader())).get();
    m->SetMainTexture(textures.back().get());
    m->SetTextureScale("_MainTex", {0.5f, 0.5f});
    m->SetTextureOffset("_MainTex", {0.5f, 0});
    m->color = {1, 0, 0, 1};
    Quad(m, {10, 20, -1}, {4, 2, 1});
    Quad(Solid({0, 1, 0, 1}), {0, 0, 5}, {1, 1, 1}); // behind: drawn first

    DrawList list;
    Renderer::BuildScreen(list);
    // Switched off before the first ASSERT, which may leave the function early and would otherwise
    // leave the overlay on for later tests.
    overlayOn = false;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].texture, nullptr);
    const DrawItem& q = list[1];
    EXPECT_EQ(q.texture, textures.back().get());
    EXPECT_EQ(q.color, (Color{1, 0, 0, 1}));
    // Bottom-left, bottom-right, top-right, top-left; y counted down from the top.
    const Vec2 pos[4] = {{58, 31}, {62, 31}, {62, 29}, {58, 29}};
    // Corner coordinates run from 0 to 1, are halved by the scale, then shifted by 0.5 in u only.
    const Vec2 uv[4] = {{0.5f, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(q.pos[k], pos[k]) << k;
        EXPECT_EQ(q.uv[k], uv[k]) << k;
    }
    EXPECT_EQ(list[2].color, (Color{0, 0, 0, 1}));
}

// The screen's list is kept from frame to frame (the quads to look at, their world matrices,
// their order back to front); after every change of the scene it must be the list a walk from
// scratch makes: every drawable quad on an active object, placed by the product of its
// placements, larger z first and the hierarchy's order among equals.
TEST_F(RenderTest, ScreenListFollowsEveryChangeAsAWalkFromScratch) {
    Camera* cam = MakeCamera(nullptr);
    cam->isMain = true;
    // Leaves out the UI layer, so a later step can make a quad vanish just by changing its layer.
    cam->layerMask = ~Layers::Mask(Layers::UI);
    Object* board = Object::Create("Board");
    board->localScale = {1.25f, 1.25f, 1};
    std::vector<Object*> groups, pieces;
    for (int g = 0; g < 3; ++g) {
        Object* group = Object::Create("Group", board);
        // The groups start at z 0, -2 and -4, so each lies in front of the one before.
        group->localPosition = {float(g * 10 - 10), float(g * 3), float(-2 * g)};
        groups.push_back(group);
        for (int p = 0; p < 2; ++p) {
            const Color c{0.1f * float(g), 0.1f * float(p), 0.5f, 1};
            Object* piece = Quad(Solid(c), {float(p) * 3.3f, 1.7f, 0}, {3, 3, 1}, group);
            Quad(Solid({c.r, c.g, 0.9f, 1}), {0.25f, -0.25f, 0.5f}, {1, 1, 1}, piece); // shadow
            // Two for each group in turn: 0 and 1 in the first, 2 and 3 in the second, 4 and 5 in
            // the third. The steps below pick them by these indices.
            pieces.push_back(piece);
        }
    }
    // The reference result, made without anything kept between calls: collect the quads, multiply
    // out their matrices, sort them and convert the corners to pixels.
    const auto fromScratch = [&] {
        struct Found {
            const QuadRenderer* quad;
            Affine world;
        };
        std::vector<Found> found;
        for (Scene* scene : Engine::Scenes())
            for (Object* root : scene->Roots())
                for (QuadRenderer* q : root->GetComponentsInChildren<QuadRenderer>()) {
                    const Object* o = q->object();
                    if (!q->enabled || !q->material || !(cam->layerMask & Layers::Mask(o->layer)))
                        continue;
                    Affine m = o->LocalMatrix();
                    // Each parent's matrix goes on the left, so the quad's own placement applies
                    // first and the root's last.
                    for (const Object* p = o->parent(); p; p = p->parent())
                        m = p->LocalMatrix() * m;
                    found.push_back({q, m});
                }
        // Larger z is farther away and comes first. The sort has to be stable, because equal
        // depths keep the order in which the walk found them.
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.world.tz > b.world.tz; });
        DrawList want;
        for (const Found& f : found) {
            DrawItem item;
            item.color = f.quad->material->color;
            // Pixels per world unit: 100 / (2 * 50) = 1 for this camera.
            const float s = float(Screen::height) / (2 * cam->orthographicSize);
            const Vec3 centre = cam->object()->WorldPosition();
            const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) {
                const Affine& m = f.world;
                Affine p;
                p.a = s * m.a, p.b = s * m.b, p.c = s * m.c, p.d = s * m.d;
                p.tx = s * (m.tx - centre.x) + float(Screen::width) * 0.5f;
                p.ty = s * (m.ty - centre.y) + float(Screen::height) * 0.5f;
                const Vec3 px = p.Apply({corners[k].x, corners[k].y, 0});
                // The matrix works with y upwards, the draw list counts y down from the top.
                item.pos[k] = {px.x, float(Screen::height) - px.y};
            }
            want.push_back(item);
        }
        return want;
    };
    Object* late = nullptr;
    // The steps build on one another and nothing is undone, so their order matters: the quad made
    // in one step is the one turned off in the next, and pieces[5] must not be touched once
    // destroyed. Setting the third group to the second's depth creates the tie that tests
    // hierarchy order.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"a group moved", [&] { groups[1]->localPosition.x += 2.5f; }},
        {"the board moved and turned",
         [&] {
             board->localPosition = {3, -2, 0}, board->localRotation = 15;
         }},
        {"a group raised to the front", [&] { groups[0]->localPosition.z = -9; }},
        {"two groups at one depth",
         [&] { groups[2]->localPosition.z = groups[1]->localPosition.z; }},
        {"a piece moved to another group", [&] { pieces[0]->SetParent(groups[2]); }},
        {"a piece moved, not keeping its place", [&] { pieces[3]->SetParent(groups[0], false); }},
        {"a group hidden", [&] { groups[1]->SetActive(false); }},
        {"the group shown", [&] { groups[1]->SetActive(true); }},
        {"a piece destroyed", [&] { Engine::DestroyImmediate(pieces[5]); }},
        {"a piece made",
         [&] {
             late = Quad(Solid({1, 1, 0, 1}), {1, 1, -1}, {2, 2, 1}, groups[1]);
         }},
        {"a quad turned off", [&] { late->GetComponent<QuadRenderer>()->enabled = false; }},
        {"a quad without material",
         [&] { pieces[1]->GetComponent<QuadRenderer>()->material = nullptr; }},
        {"a quad on a layer the camera leaves out", [&] { pieces[2]->layer = Layers::UI; }},
        {"the camera moved", [&] { cam->object()->localPosition.x = 4; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        DrawList before;
        Renderer::BuildScreen(before); // a kept list to go stale
        step.change();
        DrawList list;
        Renderer::BuildScreen(list);
        const DrawList want = fromScratch();
        // Stops here when the sizes differ, because the loop below indexes both lists by the
        // length of the expected one.
        ASSERT_EQ(list.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(list[i].color, want[i].color) << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(list[i].pos[k], want[i].pos[k]) << i << " corner " << k;
        }
    }
}

// Runs a change once, from the frame's per-frame steps.
class Change : public ComponentOf<Change> {
  public:
    static constexpr const char* kTypeName = "Change";
    std::function<void()> run;
    void Update() override {
        // Empties run before calling it, so the change happens in one frame only. The local copy
        // keeps the function alive for the call, even if the change assigns a new one.
        if (auto f = std::exchange(run, nullptr)) f();
    }
};

// What the frame's steps do to the scene (show, hide, destroy, make) is in the next frame's list.
TEST_F(RenderTest, ObjectsShownHiddenOrDestroyedDuringAFrameAreDrawnAsTheNextFrameFindsThem) {
    Camera* cam = MakeCamera(nullptr);
    cam->isMain = true;
    // The red quad at z 0 lies behind the green one at z -1, so a list from back to front reads
    // red, green.
    Object* a = Quad(Solid({1, 0, 0, 1}), {0, 0, 0}, {10, 10, 1});
    Object* b = Quad(Solid({0, 1, 0, 1}), {5, 0, -1}, {10, 10, 1});
    auto* change = Object::Create("Changer")->AddComponent<Change>();
    const auto colours = [] {
        DrawList list;
        Renderer::BuildScreen(list);
        std::vector<Color> out;
        for (const DrawItem& item : list)
            out.push_back(item.color);
        return out;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    Object* made = nullptr;
    // Each case starts from the scene the previous one left. The made quad sits at z 1, behind
    // both others, and so comes first in the list until the last case destroys it.
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<Color> drawn;
    } cases[] = {
        {"hidden", [&] { a->SetActive(false); }, {green}},
        {"shown", [&] { a->SetActive(true); }, {red, green}},
        {"made",
         [&] {
             made = Quad(Solid(blue), {0, 0, 1}, {4, 4, 1});
         },
         {blue, red, green}},
        {"destroyed at the frame's end", [&] { Engine::Destroy(b); }, {blue, red}},
        {"destroyed at once", [&] { Engine::DestroyImmediate(made); }, {red}},
    };
    // Also builds a first list before anything changes, so that the first case already has a kept
    // list to go stale.
    EXPECT_EQ(colours(), (std::vector<Color>{red, green}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        change->run = c.run;
        // The change runs inside this frame through Update, and an object given to Engine::Destroy
        // must be gone by the time the frame returns.
        Engine::Frame(1 / 60.0f);
        EXPECT_EQ(colours(), c.drawn);
    }
}

} // namespace
