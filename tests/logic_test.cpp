#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_drive.h"
#include "board_fixture.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_PuzzleLogic.h"
#include "events/EventDispatcher.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "pieces/CellGroup.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "ui/UIRoot.h"
#include "util/Lib.h"

namespace tess::testing {
namespace {

struct LogicBoardTest : BoardKindFixture<Board_PuzzleLogic> {
    Object& Node(const Ref<CellGroup>& g) { return *g->object(); }
    Vec3 Right(const Ref<CellGroup>& g) { return g->cells.front()->rightPos; }
    // Lets the piece on offer arrive at the offer point.
    void Arrive() { Frames(90); }
    void ExpectKeysHoldIndices() {
        for (size_t k = 0; k < board->groups.size(); ++k)
            ASSERT_EQ(board->groups[k]->index, int32_t(k)) << "key " << k;
    }
    // Presses the piece on offer and drops it on its own place.
    void PlaceOffered() {
        Object& node = Node(board->nextGroup);
        const Vec3 from = ScreenOf(node);
        const Vec3 d = Right(board->nextGroup) - node.localPosition;
        DragLine(from, from + Vec3(d.x, d.y, 0) * PixelsPerUnit());
    }
};

TEST_F(LogicBoardTest, SetupParksEveryPieceShufflesByExactlyHundredRaisesAndOffersKeyZero) {
    for (int pieces : {3, 18}) {
        SCOPED_TRACE(pieces);
        TearDown();
        picture = nullptr;
        SetUp();
        Random::Seed(77);
        Start(pieces, 480, 360);
        const int n = pieces * pieces;
        ASSERT_EQ(board->groups.size(), size_t(n));
        EXPECT_EQ(board->dockValue, float(std::min(480 / pieces, 360 / pieces) / 4));
        EXPECT_EQ(board->startPos.x, 430);
        EXPECT_EQ(board->startPos.y, -40);
        EXPECT_EQ(board->object()->localPosition.x, -128);
        EXPECT_FALSE(board->curGroup);
        ASSERT_TRUE(board->nextGroup);
        EXPECT_EQ(board->nextGroup.Get(), board->groups[0].Get());
        ExpectKeysHoldIndices();
        for (const Ref<CellGroup>& g : board->groups) {
            // The capture's last frame has passed; nothing has glided yet except the offer.
            if (g == board->nextGroup) continue;
            EXPECT_EQ(Node(g).localPosition.x, 0);
            EXPECT_EQ(Node(g).localPosition.y, -800);
        }

        // The same draws again: the joints, then exactly 100 raises of a row-major order.
        Random::Seed(77);
        for (int y = 0; y < pieces; ++y)
            for (int x = 0; x < pieces; ++x)
                for (bool inner : {x < pieces - 1, y < pieces - 1})
                    if (inner) {
                        Random::Range(1, BoardSetup::JointCount(*board->prefGroup));
                        Random::Range(0, 2);
                    }
        std::vector<int> order(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            order[size_t(k)] = k;
        for (int i = 0; i < 100; ++i) {
            const int k = Random::Range(0, n);
            const int raised = order[size_t(k)];
            order.erase(order.begin() + k);
            order.push_back(raised);
        }
        for (int k = 0; k < n; ++k) {
            const DC_Cell& d = *board->groups[size_t(k)]->cells.front()->data;
            ASSERT_EQ(d.posX + d.posY * pieces, order[size_t(k)]) << "key " << k;
        }
    }
}

TEST_F(LogicBoardTest, OffersInKeyOrderAfterEachPlacementAndFinishesOnce) {
    Start(2, 480, 360);
    const std::vector<CellGroup*> keys = {board->groups[0].Get(), board->groups[1].Get(),
                                          board->groups[2].Get(), board->groups[3].Get()};
    const std::vector<CellGroup*> expected = {keys[0], keys[2], keys[3], keys[1]}; // A C D B
    std::vector<CellGroup*> offered;
    while (board->nextGroup) {
        offered.push_back(board->nextGroup.Get());
        Arrive();
        CellGroup* placed = board->nextGroup.Get();
        PlaceOffered();
        ASSERT_TRUE(placed->setted);
        EXPECT_EQ(board->groups[0].Get(), placed);
        EXPECT_EQ(placed->object()->localPosition.z, -1);
        EXPECT_EQ(placed->object()->localPosition.x, placed->cells.front()->rightPos.x);
        EXPECT_EQ(placed->object()->localPosition.y, placed->cells.front()->rightPos.y);
        ExpectKeysHoldIndices();
    }
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(board->gameover);
    EXPECT_TRUE(board->pictOver->activeSelf());
    Frames(29); // just short of 0.5 s
    EXPECT_EQ(gameOvers, 0);
    Frames(2);
    EXPECT_EQ(gameOvers, 1);
    // Presses on a placed piece after the end change nothing.
    const Vec3 at = ScreenOf(Node(board->groups[0]));
    DragLine(at, at + Vec3(80, 0, 0));
    Frames(60);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(board->curGroup);
}

TEST_F(LogicBoardTest, ReleasePlacesOnlyStrictlyWithinDockValue) {
    Start(2, 500, 500); // 250-unit pieces: dockValue 62
    ASSERT_EQ(board->dockValue, 62);
    struct Case {
        Vec3 offset;
        bool placed;
    };
    const Case cases[] = {{{61.9f, 0, 0}, true}, {{62, 0, 0}, false},        {{0, -61.9f, 0}, true},
                          {{0, 62, 0}, false},   {{-43.7f, 43.7f, 0}, true}, {{44, -44, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x);
        SCOPED_TRACE(c.offset.y);
        Arrive();
        CellGroup* g = board->nextGroup.Get();
        ASSERT_NE(g, nullptr);
        // z plays no part in the test.
        g->object()->localPosition = g->cells.front()->rightPos + c.offset + Vec3(0, 0, -50);
        const Vec3 at = ScreenOf(*g->object());
        PressAt(at);
        ReleaseAt(at);
        EXPECT_EQ(g->setted, c.placed);
        EXPECT_EQ(board->nextGroup.Get() == g, !c.placed);
        if (c.placed) {
            EXPECT_EQ(g->object()->localPosition.x, g->cells.front()->rightPos.x);
        }
    }
}

// The piece moves by exactly the pointer's movement in world units, whatever the canvas factor,
// and the movement of the release frame counts before the drop test.
TEST_F(LogicBoardTest, DragFollowsThePointerExactlyInWorldUnits) {
    struct Case {
        float orthographicSize, canvas;
    };
    for (const Case c : {Case{340, 1}, Case{340, 2}, Case{680, 1.8f}, Case{170, 0.5f}}) {
        SCOPED_TRACE(c.orthographicSize);
        TearDown();
        picture = nullptr;
        SetUp();
        mainCam->orthographicSize = c.orthographicSize;
        UIRoot::size = c.canvas;
        Start(3, 480, 360);
        Arrive();
        Object& node = Node(board->nextGroup);
        const Vec3 before = node.localPosition;
        const Vec3 at = ScreenOf(node);
        PressAt(at);
        MoveTo(at + Vec3(100, -40, 0));
        EXPECT_FLOAT_EQ(node.localPosition.x, before.x + 100 / PixelsPerUnit());
        EXPECT_FLOAT_EQ(node.localPosition.y, before.y - 40 / PixelsPerUnit());
        EXPECT_NEAR(ScreenOf(node).x, at.x + 100, 0.01f);
        // Let go further on, far from its place: the last movement counts, and the piece stays
        // there for that frame, then glides back.
        ReleaseAt(at + Vec3(130, -40, 0));
        EXPECT_FALSE(board->curGroup);
        EXPECT_NEAR(ScreenOf(node).x, at.x + 130, 0.01f);
    }
}

// A quick flick that lets go at once lands where the pointer let go, not short of it.
TEST_F(LogicBoardTest, AFlickIsPlacedWhereThePointerLetsGo) {
    Start(3, 480, 360);
    Arrive();
    Object& node = Node(board->nextGroup);
    const Vec3 at = ScreenOf(node);
    const Vec3 d = Right(board->nextGroup) - node.localPosition;
    PressAt(at);
    ReleaseAt(at + Vec3(d.x, d.y, 0) * PixelsPerUnit());
    EXPECT_EQ(board->groups[0]->setted, true);
}

TEST_F(LogicBoardTest, GlideCoversTheFrameTimesTenPartOfTheWay) {
    Start(3, 480, 360);
    Arrive();
    struct Case {
        float dt;
        float part;
    };
    for (const Case c : {Case{1 / 60.0f, 1 / 6.0f}, Case{0.1f, 1}, Case{0.25f, 1}}) {
        SCOPED_TRACE(c.dt);
        Object& node = Node(board->nextGroup);
        const Vec3 at = ScreenOf(node);
        PressAt(at);
        MoveTo(at + Vec3(-120, 90, 0));
        ReleaseAt(at + Vec3(-120, 90, 0));
        const Vec3 p = node.localPosition;
        const Vec3 target(430, -40, float(-2 * board->nextGroup->index));
        Frames(1, c.dt);
        EXPECT_NEAR(node.localPosition.x, p.x + (target.x - p.x) * c.part, 1e-3);
        EXPECT_NEAR(node.localPosition.y, p.y + (target.y - p.y) * c.part, 1e-3);
        Arrive();
    }
}

TEST_F(LogicBoardTest, NothingHappensWhilePointerRestsOverAControl) {
    Start(3, 480, 360);
    Arrive();
    Object& node = Node(board->nextGroup);
    // Let go away from its place: the piece would glide back from the next frame on.
    const Vec3 at = ScreenOf(node), away = at + Vec3(-200, 100, 0);
    PressAt(at);
    MoveTo(away);
    ReleaseAt(away);
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Object* panel = Object::Create("Panel", canvas);
    panel->AddComponent<RectNode>()->Stretch();
    panel->AddComponent<ImageWidget>();
    ASSERT_TRUE(UI::IsPointerOverControl());
    const Vec3 before = node.localPosition;
    Frames(30);
    EXPECT_EQ(node.localPosition, before);
    EXPECT_TRUE(board->guiOver);
    // A press on the piece under the control is not seen either.
    const Vec3 under = ScreenOf(node);
    PressAt(under);
    MoveTo(under + Vec3(50, 0, 0));
    ReleaseAt(under + Vec3(50, 0, 0));
    EXPECT_FALSE(board->curGroup);
    EXPECT_EQ(node.localPosition, before);
}

TEST_F(LogicBoardTest, SolverPlaysALargeBoardToTheEndThroughThePointer) {
    // 12 x 12: the leftmost places lie farther from the offer point than one stroke reaches.
    UIRoot::size = 1280.0f / 700.0f; // a 1280 x 720 screen at 160 dpi
    Start(12, 480, 360);
    ASSERT_TRUE(Solve(*board, 60000));
    for (const Ref<CellGroup>& g : board->groups) {
        ASSERT_TRUE(g->setted);
        EXPECT_EQ(Node(g).localPosition.x, g->cells.front()->rightPos.x);
    }
    Frames(31);
    EXPECT_EQ(gameOvers, 1);
}

// Both boards own their capture, a page that was its own target (the logic board also the
// outline-and-shadow sheets of its pieces), and every piece its material copies.
TEST_F(BoardFixture, LogicAndMosaicBoardsReleaseTheirTexturesAndMaterials) {
    struct Case {
        const char* name;
        int owned;
    };
    for (const auto& [name, owned] :
         {Case{"Store/Board_PuzzleLogic", 3}, Case{"Store/Board_Mosaic", 1}}) {
        SCOPED_TRACE(name);
        Engine::LoadTemplate(name); // template materials are made once and kept
        Texture* picture = MakePicture(240, 180);
        SetChoice(3, 3, picture);
        const int textures = Texture::LiveCount(), materials = Material::LiveCount();
        Object* sceneRoot = Object::Create("Root");
        Object* b = Lib::AddObject(Engine::LoadTemplate(name), sceneRoot);
        b->SetActive(true);
        b->SendMessage("SetData");
        for (int i = 0; i < 8; ++i)
            Step();
        // Its own textures, and a finer copy of the picture where one is made.
        const int finer = b->GetComponent<BoardBase>()->texelScale > 1 ? 1 : 0;
        EXPECT_EQ(Texture::LiveCount(), textures + owned + finer);
        EXPECT_GT(Material::LiveCount(), materials);
        Engine::Destroy(b);
        Step();
        EXPECT_EQ(Texture::LiveCount(), textures);
        EXPECT_EQ(Material::LiveCount(), materials);
        delete picture;
    }
}

} // namespace
} // namespace tess::testing
