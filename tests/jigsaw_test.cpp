#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board_fixture.h"
#include "boards/Board.h"
#include "boards/Board_Puzzle.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "pieces/DC_CellDraw.h"
#include "pieces/JointMasks.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/RenderTarget.h"
#include "util/Lib.h"

using namespace tess;
using tess::testing::BoardFixture;

namespace {

// Counts GameOver deliveries.
class GameOverProbe : public ComponentOf<GameOverProbe> {
  public:
    static constexpr const char* kTypeName = "GameOverProbe";
    int count = 0;
    void Awake() override {
        EventDispatcher::Add(EventName::GameOver, this, [this]() { ++count; });
    }
};

struct JigsawTest : BoardFixture {
    Texture* picture = nullptr;
    Object* sceneRoot = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        Engine::LoadTemplate("Store/Board_Puzzle"); // template materials exist before counting
        sceneRoot = Object::Create("SceneRoot");
    }
    void TearDown() override {
        BoardFixture::TearDown();
        delete picture;
    }

    // Clones the board as the game controller does and delivers "SetData".
    Board_Puzzle* StartBoard(int w, int h, int pieces, bool finishCapture = true) {
        delete picture;
        picture = tess::testing::MakePicture(w, h);
        tess::testing::SetChoice(pieces, pieces, picture);
        Lib::RemoveObjects(sceneRoot);
        auto* board = Lib::AddObject<Board>(
            Engine::LoadTemplate("Store/Board_Puzzle")->GetComponent<Board>(), sceneRoot);
        board->object()->SendMessage("SetData");
        Board_Puzzle* b = board->object()->GetComponent<Board_Puzzle>();
        if (finishCapture) {
            Settle(0.15f);
            // A capture of several pages takes a frame for each.
            for (int i = 0; i < 60 && b && !b->Playing(); ++i)
                Step(0.05f);
        }
        return b;
    }
    static void Settle(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f)
            Step(0.05f);
    }
    Vec3 ScreenOf(Vec3 world) const { return mainCam->WorldToScreen(world); }
    static void Drag(Vec3 from, Vec3 to) {
        Input::SetPointer(from.x, from.y);
        Input::Press();
        Step();
        Input::SetPointer(to.x, to.y);
        Step();
        Input::Release();
        Step();
    }
    // Presses on a group's first piece and lets go where it is.
    void Click(const CellGroup& g) {
        Vec3 p = ScreenOf(g.cells.front()->object()->WorldPosition());
        Drag(p, p);
    }
    // Puts a group at a place in rootCells space and records it, as a drop would.
    static void Put(CellGroup& g, Vec3 at) {
        g.object()->localPosition = Vec3(at.x, at.y, g.object()->localPosition.z);
        g.UpdateCellPos();
    }
    // Every group but the given ones far outside the view, so that a press finds only those.
    static void ParkOthers(Board_Puzzle& b, std::initializer_list<const CellGroup*> keep) {
        float x = 5000;
        for (auto& g : b.groups)
            if (std::find(keep.begin(), keep.end(), g.Get()) == keep.end()) {
                Put(*g, Vec3(x, 3000, 0));
                x += 3000;
            }
    }
    static CellGroup& GroupAt(Board_Puzzle& b, int posX, int posY) {
        for (auto& g : b.groups)
            for (auto& c : g->cells)
                if (c->data->posX == posX && c->data->posY == posY) return *g;
        throw std::runtime_error("no such piece");
    }
    static void ExpectKeysMatchIndices(const Board_Puzzle& b) {
        for (size_t k = 0; k < b.groups.size(); ++k)
            ASSERT_EQ(b.groups[k]->index, int32_t(k)) << "key " << k;
    }
};

TEST_F(JigsawTest, SetupSizesCaptureAndScatter) {
    struct Case {
        int w, h, pieces;
        int cellX, cellY;
        float dock;
    };
    for (const Case& c : {Case{1000, 750, 3, 333, 250, 62}, Case{1024, 1024, 4, 256, 256, 64},
                          Case{480, 360, 18, 26, 20, 5}}) {
        SCOPED_TRACE(c.pieces);
        Board_Puzzle& b = *StartBoard(c.w, c.h, c.pieces, false);
        EXPECT_EQ(b.sizeCellX, c.cellX);
        EXPECT_EQ(b.sizeCellY, c.cellY);
        EXPECT_EQ(b.dockValue, c.dock);
        ASSERT_NE(b.rTex, nullptr);
        // The capture is made texelScale texels per unit, in pages of whole tiles (a tile twice
        // the piece each way), none past the texture cap; the world's sizes stay.
        const int s = b.texelScale;
        EXPECT_GE(s, 1);
        const BoardSetup::PageLayout& pages = b.captureLayout;
        EXPECT_EQ(pages.tileW, 2 * c.cellX * s);
        EXPECT_EQ(pages.tileH, 2 * c.cellY * s);
        int across = 0, down = 0;
        for (int p = 0; p < pages.Count(); ++p) {
            EXPECT_LE(pages.Width(p), BoardSetup::kTextureCap) << p;
            EXPECT_LE(pages.Height(p), BoardSetup::kTextureCap) << p;
            across += p < pages.pagesX ? pages.TilesAcross(p) : 0;
            down += p % pages.pagesX == 0 ? pages.TilesDown(p) : 0;
        }
        EXPECT_EQ(across, c.pieces);
        EXPECT_EQ(down, c.pieces);
        // The first page is drawn first, the camera on its block of tiles.
        EXPECT_EQ(b.rTex->width(), pages.Width(0));
        EXPECT_EQ(b.rTex->height(), pages.Height(0));
        EXPECT_EQ(b.camDraw->orthographicSize, float(pages.TilesDown(0) * c.cellY));
        EXPECT_EQ(b.pictBack->localScale, Vec3(float(c.w), float(c.h), 1));
        EXPECT_FALSE(b.pictOver->activeSelf());
        Settle(0.15f + float(pages.Count()) / 60.0f);
        ASSERT_NE(b.texPuzzle, nullptr);
        ASSERT_EQ(b.capturePages.size(), size_t(pages.Count()));
        EXPECT_EQ(b.texPuzzle, b.capturePages.front().Get());
        for (int p = 0; p < pages.Count(); ++p) {
            EXPECT_EQ(b.capturePages[size_t(p)]->width(), pages.Width(p));
            EXPECT_EQ(b.capturePages[size_t(p)]->height(), pages.Height(p));
        }
        EXPECT_FALSE(b.camDraw->enabled);
        ASSERT_EQ(b.groups.size(), size_t(c.pieces * c.pieces));
        std::set<float> depths;
        for (size_t k = 0; k < b.groups.size(); ++k) {
            const CellGroup& g = *b.groups[k];
            const Vec3 p = g.object()->localPosition;
            EXPECT_EQ(g.index, int32_t(k));
            EXPECT_TRUE((p.x >= -450 && p.x <= -251) || (p.x >= 250 && p.x <= 449)) << p.x;
            EXPECT_TRUE(p.y >= -250 && p.y <= 249) << p.y;
            EXPECT_EQ(p.z, -2.0f * float(k));
            EXPECT_EQ(g.cells.front()->curPos, Vec3(p.x, p.y, 0));
            EXPECT_TRUE(g.cells.front()->mesh->object()->activeSelf());
            const DC_Cell& d = *g.cells.front()->data;
            EXPECT_EQ(g.cells.front()->mesh->material->mainTexture(),
                      b.capturePages[size_t(pages.PageOf(d.posX, d.posY))].Get());
            EXPECT_FALSE(g.cells.front()->draw); // drawings are gone after the capture
            depths.insert(p.z);
        }
        EXPECT_EQ(*depths.begin(), -2.0f * float(c.pieces * c.pieces - 1));
        EXPECT_FALSE(b.curGroup);
        EXPECT_FALSE(b.gameover);
    }
}

// The pieces stand still while the capture waits to be read back: one drawing of it is enough, and
// the board still reads it a tenth of a second after it was set up.
TEST_F(JigsawTest, TheCaptureIsDrawnOnceAndReadATenthOfASecondLater) {
    Board_Puzzle& b = *StartBoard(480, 360, 6, false);
    int frames = 0;
    for (; !b.texPuzzle && frames < 60; ++frames)
        Step();
    ASSERT_NE(b.texPuzzle, nullptr);
    EXPECT_EQ(b.camDraw->drawCount, 1u);
    EXPECT_FALSE(b.camDraw->enabled);
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
}

TEST_F(JigsawTest, CaptureHoldsEachPieceInItsTile) {
    // 1024 x 1024 at 4 x 4: the layout fills the target exactly, so the tile of a piece holds its
    // own picture region, centred: the centre texel of tile (i, j) is picture texel (128 + 256 i,
    // 1024 - 128 - 256 j) of the picture (rows counted from the bottom).
    Board_Puzzle& b = *StartBoard(1024, 1024, 4);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const int tx = 512 * i + 256, ty = 512 * (3 - j) + 256;
            EXPECT_EQ(b.texPuzzle->GetPixel(tx, ty),
                      picture->GetPixel(128 + 256 * i, 1024 - 128 - 256 * j - 0))
                << i << "," << j;
        }
}

TEST_F(JigsawTest, TilesHoldTheirPiecesWhenThePictureLeavesAMargin) {
    // 480 x 360 at 18 x 18: 26 x 20 pieces, whose grid is 12 units narrower than the picture.
    // Each tile must hold exactly the square its piece was drawn in, wherever its page is, not
    // one shifted by that margin: the texel at the middle of tile (i, j) is the picture's where
    // the piece's face shows it, 480 / 18 (i - 1/2) + 26.5 units from the left and 350.5 - 20 j
    // from the bottom (times the capture's texels per unit; within a texel, as the face lies
    // on fractions of the picture).
    Board_Puzzle& b = *StartBoard(480, 360, 18);
    const int s = b.texelScale;
    const Texture* finer = b.pictOver->GetComponent<QuadRenderer>()->material->mainTexture();
    ASSERT_NE(finer, nullptr);
    ASSERT_EQ(finer->width(), 480 * s);
    ASSERT_EQ(b.capturePages.size(), size_t(b.captureLayout.Count()));
    EXPECT_GT(b.captureLayout.Count(), 1) << "the test is meant to cross pages";
    for (int j = 0; j < 18; j += 5)
        for (int i = 0; i < 18; i += 5) {
            const BoardSetup::PageLayout& l = b.captureLayout;
            const Texture& page = *b.capturePages[size_t(l.PageOf(i, j))];
            int tx = 0, ty = 0;
            l.TileCorner(i, j, tx, ty);
            const uint32_t texel = page.GetPixel(tx + 26 * s + s / 2, ty + 20 * s + s / 2);
            EXPECT_EQ(texel >> 24, 0xffu) << i << "," << j;
            const int fx = int((480.0f / 18 * (float(i) - 0.5f) + 26.5f) * float(s));
            const int fy = int((350.5f - 20.0f * float(j)) * float(s));
            bool found = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    found = found || finer->GetPixel(fx + dx, fy + dy) == texel;
            EXPECT_TRUE(found) << i << "," << j;
        }
}

TEST_F(JigsawTest, NeighbourJointsAlwaysComplementAndBordersAreStraight) {
    for (int pieces = 2; pieces <= 18; pieces += 4) {
        for (uint64_t seed : {1u, 7u, 42u}) {
            Random::Seed(seed);
            Board_Puzzle& b = *StartBoard(pieces * 12, pieces * 10, pieces, false);
            const int32_t m = int32_t(JointMasks::All().size());
            auto joints = [&](int x, int y) -> const DC_CellDraw& {
                return *b.groups[size_t(x + y * pieces)]->cells.front()->draw->dataDraw;
            };
            for (int y = 0; y < pieces; ++y)
                for (int x = 0; x < pieces; ++x) {
                    const DC_CellDraw& d = joints(x, y);
                    ASSERT_EQ(d.joints.size(), 4u);
                    ASSERT_EQ(d.invs.size(), 4u);
                    const bool border[4] = {y == 0, x == pieces - 1, y == pieces - 1, x == 0};
                    for (int s = 0; s < 4; ++s) {
                        if (border[s]) {
                            EXPECT_EQ(d.joints[s], 0);
                            EXPECT_FALSE(d.invs[s]);
                        } else {
                            EXPECT_GE(d.joints[s], 1);
                            EXPECT_LT(d.joints[s], m);
                        }
                    }
                    if (x + 1 < pieces) {
                        EXPECT_EQ(d.joints[1], joints(x + 1, y).joints[3]);
                        EXPECT_NE(d.invs[1], joints(x + 1, y).invs[3]);
                    }
                    if (y + 1 < pieces) {
                        EXPECT_EQ(d.joints[2], joints(x, y + 1).joints[0]);
                        EXPECT_NE(d.invs[2], joints(x, y + 1).invs[0]);
                    }
                    // The drawing quads carry what the record says.
                    const Material& mat =
                        *b.groups[size_t(x + y * pieces)]->cells.front()->draw->mesh->material;
                    EXPECT_EQ(mat.GetTexture("_Side2"), JointMasks::All()[size_t(d.joints[1])]);
                    EXPECT_EQ(mat.GetFloat("_Invert3", -1), d.invs[2] ? 1.0f : 0.0f);
                }
            Settle(0.15f);
        }
    }
}

TEST_F(JigsawTest, TwoMaskTemplateGivesJointOneOnEveryInnerEdge) {
    delete picture;
    picture = tess::testing::MakePicture(200, 200);
    tess::testing::SetChoice(5, 5, picture);
    auto* board = Lib::AddObject<Board>(
        Engine::LoadTemplate("Store/Board_Puzzle")->GetComponent<Board>(), sceneRoot);
    Board_Puzzle& b = *board->object()->GetComponent<Board_Puzzle>();
    const auto& masks = JointMasks::All();
    b.prefGroup->cells.front()->draw->jointMasks = {masks[0], masks[1]};
    board->object()->SendMessage("SetData");
    std::set<bool> inversions;
    for (auto& g : b.groups) {
        const DC_CellDraw& d = *g->cells.front()->draw->dataDraw;
        for (int s = 0; s < 4; ++s) {
            EXPECT_LE(d.joints[s], 1);
            if (d.joints[s] == 1) inversions.insert(d.invs[s]);
        }
    }
    EXPECT_EQ(inversions.size(), 2u);
    Settle(0.15f);
}

TEST_F(JigsawTest, SnapIsStrictlyInsideTheDockRadius) {
    Board_Puzzle& b = *StartBoard(1000, 750, 3);
    CellGroup& g = *b.groups[4];
    ParkOthers(b, {&g});
    const Vec3 right = g.cells.front()->rightPos;
    Put(g, right + Vec3(0, 62, 0));
    Click(g);
    EXPECT_FALSE(g.setted);
    EXPECT_FALSE(b.curGroup);
    EXPECT_EQ(b.groups.back().Get(), &g); // stays in front
    Put(g, right + Vec3(61.9f, 0, 0));
    Click(g);
    EXPECT_TRUE(g.setted);
    EXPECT_EQ(g.object()->localPosition.x, right.x);
    EXPECT_EQ(g.object()->localPosition.y, right.y);
    EXPECT_EQ(g.object()->localPosition.z, -1);
    EXPECT_EQ(b.groups.front().Get(), &g);
    EXPECT_FALSE(g.cells.front()->mesh->object()->GetComponent<BoxCollider>()->enabled);
    ExpectKeysMatchIndices(b);
}

// The piece taken is the piece seen: a press on its tab takes it, one on its blank or on the empty
// margin of its quad does not (the quad reaches half a piece beyond every edge).
TEST_F(JigsawTest, APressTakesAPieceOnlyWhereItIsDrawn) {
    Board_Puzzle& b = *StartBoard(480, 360, 3, false);
    CellGroup& g = GroupAt(b, 1, 1);                             // four inner sides
    const DC_CellDraw joints = *g.cells.front()->draw->dataDraw; // the drawing goes after capture
    Settle(0.15f);
    ParkOthers(b, {&g});
    const Vec3 away(300, 0, 0); // far enough from its place that letting go does not snap it
    Put(g, away);
    const Object& mesh = *g.cells.front()->mesh->object();
    // A point of the quad (x and y from -0.5 to 0.5 across it) on screen.
    auto at = [&](float x, float y) { return ScreenOf(mesh.WorldMatrix().Apply(Vec3(x, y, 0))); };
    auto takes = [&](Vec3 p) {
        Input::SetPointer(p.x, p.y);
        Input::Press();
        Step();
        const bool taken = b.curGroup.Get() == &g;
        Input::Release();
        Step();
        Put(g, away);
        return taken;
    };
    // Each side's middle, in side order top, right, bottom, left: half the margin outside the
    // edge lies in a tab, half the margin inside it in a blank.
    const Vec2 normal[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    int tabs = 0, blanks = 0;
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        const Vec2 n = normal[side];
        if (!joints.invs[size_t(side)]) {
            ++tabs;
            EXPECT_TRUE(takes(at(n.x * 0.375f, n.y * 0.375f))) << "its tab";
        } else {
            ++blanks;
            EXPECT_FALSE(takes(at(n.x * 0.125f, n.y * 0.125f))) << "its blank";
            EXPECT_TRUE(takes(at(n.x * 0.2f + n.y * 0.2f, n.y * 0.2f + n.x * 0.2f)))
                << "beside the blank, inside the piece";
        }
    }
    EXPECT_EQ(tabs + blanks, 4);
    for (const Vec2 corner : {Vec2(0.45f, 0.45f), Vec2(-0.45f, 0.45f), Vec2(0.45f, -0.45f)})
        EXPECT_FALSE(takes(at(corner.x, corner.y))) << "the margin's corner";
    EXPECT_TRUE(takes(at(0, 0)));
}

TEST_F(JigsawTest, APressKnowsAPieceByItsPlayMeshWhateverItsNodeIsCalled) {
    Board_Puzzle& b = *StartBoard(480, 360, 3);
    CellGroup& g = GroupAt(b, 1, 1);
    ParkOthers(b, {&g});
    Put(g, Vec3(300, 0, 0));
    Object& mesh = *g.cells.front()->mesh->object();
    mesh.name = "Mesh";
    const Vec3 p = ScreenOf(mesh.WorldPosition());
    Input::SetPointer(p.x, p.y);
    Input::Press();
    Step();
    EXPECT_EQ(b.curGroup.Get(), &g);
    Input::Release();
    Step();
}

TEST_F(JigsawTest, FirstSnapBringsTheKeyZeroGroupToTheFront) {
    Board_Puzzle& b = *StartBoard(1000, 750, 3);
    CellGroup& back = *b.groups[0];
    CellGroup& g = *b.groups[5];
    ParkOthers(b, {&g});
    Put(g, g.cells.front()->rightPos + Vec3(5, 5, 0));
    Click(g);
    ASSERT_TRUE(g.setted);
    EXPECT_EQ(b.groups.back().Get(), &back);
    EXPECT_EQ(back.object()->localPosition.z, -2.0f * 8);
    ExpectKeysMatchIndices(b);
}

TEST_F(JigsawTest, JoinsOnlyTrueNeighboursAndSnapWins) {
    struct Case {
        int dx, dy;
        bool joins;
    };
    for (const Case& c : {Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, false}, Case{2, 0, false},
                          Case{0, 2, false}}) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        Board_Puzzle& b = *StartBoard(360, 270, 3); // 120 x 90 pieces, dock 22
        CellGroup& host = GroupAt(b, 0, 0);
        CellGroup& dropped = GroupAt(b, c.dx, c.dy);
        ParkOthers(b, {&host, &dropped});
        const Cell& h = *host.cells.front();
        const Cell& d = *dropped.cells.front();
        Put(host, Vec3(-380, 150, 0));
        // Where the host says the dropped piece belongs, a little off.
        Put(dropped, h.curPos + (d.rightPos - h.rightPos) + Vec3(10, -12, 0));
        const int32_t hostKey = host.index;
        Click(dropped);
        EXPECT_EQ(host.index, hostKey);
        EXPECT_FALSE(b.curGroup);
        EXPECT_FALSE(host.setted);
        if (c.joins) {
            ASSERT_EQ(host.cells.size(), 2u);
            EXPECT_TRUE(dropped.cells.empty());
            EXPECT_TRUE(dropped.setted);
            EXPECT_EQ(b.groups.back().Get(), &dropped);
            const Vec3 w = d.object()->WorldPosition() - h.object()->WorldPosition();
            EXPECT_FLOAT_EQ(w.x, d.rightPos.x - h.rightPos.x);
            EXPECT_FLOAT_EQ(w.y, d.rightPos.y - h.rightPos.y);
            EXPECT_EQ(d.curPos, h.curPos + (d.rightPos - h.rightPos));
        } else {
            EXPECT_EQ(host.cells.size(), 1u);
            EXPECT_EQ(dropped.cells.size(), 1u);
            EXPECT_FALSE(dropped.setted);
        }
        ExpectKeysMatchIndices(b);
    }

    // Near its right position and near a neighbour's call at once: it snaps.
    Board_Puzzle& b = *StartBoard(360, 270, 3);
    CellGroup& host = GroupAt(b, 0, 0);
    CellGroup& dropped = GroupAt(b, 1, 0);
    ParkOthers(b, {&host, &dropped});
    Put(host, host.cells.front()->rightPos);
    Put(dropped, dropped.cells.front()->rightPos + Vec3(3, 2, 0));
    Click(dropped);
    EXPECT_TRUE(dropped.setted);
    EXPECT_EQ(dropped.cells.size(), 1u);
    EXPECT_EQ(host.cells.size(), 1u);
}

// The join search as a walk over every pair would do it: groups in key order, the dropped
// group's pieces in order, each group's pieces in order; the first pair that fits.
const CellGroup* JoinByEveryPair(const Board_Puzzle& b, const CellGroup& dropped, Vec3& link,
                                 int& fitting) {
    const CellGroup* first = nullptr;
    fitting = 0;
    for (const Ref<CellGroup>& gr : b.groups) {
        const CellGroup& g = *gr;
        if (&g == &dropped || g.setted) continue;
        bool fits = false;
        for (const Ref<Cell>& s : dropped.cells)
            for (const Ref<Cell>& q : g.cells) {
                const int dx = std::abs(s->data->posX - q->data->posX);
                const int dy = std::abs(s->data->posY - q->data->posY);
                if (dx + dy != 1) continue;
                const Vec3 v = (q->curPos + (s->rightPos - q->rightPos)) - s->curPos;
                if (v.Length() < b.dockValue) {
                    if (!first) first = &g, link = v;
                    fits = true;
                }
            }
        fitting += fits;
    }
    return first;
}

TEST_F(JigsawTest, JoinSearchFindsWhatAWalkOverEveryPairFinds) {
    struct Case {
        int w, h, pieces;
        uint64_t seed;
        int farEvery; // every n-th group lies far away; 0: none
    };
    const Case cases[] = {{480, 360, 5, 1, 0},  {480, 360, 8, 2, 3},  {360, 270, 3, 3, 0},
                          {640, 480, 12, 4, 5}, {480, 360, 18, 5, 0}, {480, 360, 18, 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pieces << " x " << c.pieces << " seed " << c.seed);
        Random::Seed(c.seed);
        Board_Puzzle& b = *StartBoard(c.w, c.h, c.pieces);
        // Rows of random length become one group each, so drops meet groups of many pieces.
        for (int y = 0; y < c.pieces; ++y) {
            CellGroup& head = GroupAt(b, 0, y);
            const int run = Random::Range(1, c.pieces + 1);
            for (int x = 1; x < run; ++x) {
                CellGroup& g = GroupAt(b, x, y);
                std::vector<Ref<Cell>> moved = g.cells;
                g.cells.clear();
                g.setted = true;
                head.AddCells(moved);
            }
            for (auto& cell : head.cells)
                cell->object()->localPosition = cell->rightPos - head.cells.front()->rightPos;
        }
        // Everything away from its right place (but in view: a drop keeps its pieces there), each
        // group a little off where its neighbours call for it: about half the neighbouring pairs
        // fit, so most drops could join several groups.
        const float off = 0.45f * b.dockValue;
        int n = 0;
        for (auto& g : b.groups) {
            if (g->setted) continue;
            const Vec3 jitter(Random::Range(-100, 101) * off / 100,
                              Random::Range(-100, 101) * off / 100, 0);
            const bool far = c.farEvery && ++n % c.farEvery == 0;
            Put(*g, g->cells.front()->rightPos +
                        Vec3(2 * b.dockValue + (far ? 250.0f : 0.0f), 40, 0) + jitter);
        }
        int drops = 0, ambiguous = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            CellGroup& dropped = *b.groups[size_t(Random::Range(0, int(b.groups.size())))];
            if (dropped.setted) continue;
            dropped.UpdateCellPos();
            Vec3 link;
            int fitting = 0;
            const CellGroup* want = JoinByEveryPair(b, dropped, link, fitting);
            ambiguous += fitting > 1;
            const Vec3 before = dropped.object()->localPosition;
            const std::vector<Ref<Cell>> pieces = dropped.cells;
            b.curGroup = &dropped;
            Input::Reset();
            Step(); // the drop
            ++drops;
            if (!want) {
                EXPECT_EQ(dropped.cells.size(), pieces.size());
                EXPECT_EQ(dropped.object()->localPosition, before);
                continue;
            }
            ASSERT_TRUE(dropped.cells.empty()) << "no join where the walk finds one";
            EXPECT_EQ(dropped.object()->localPosition, before + link);
            for (const Ref<Cell>& piece : pieces)
                EXPECT_NE(std::find(want->cells.begin(), want->cells.end(), piece),
                          want->cells.end())
                    << "joined another group than the walk's first";
        }
        EXPECT_GT(drops, 5);
        EXPECT_GT(ambiguous, 0) << "no drop where the order of the search matters";
        ExpectKeysMatchIndices(b);
    }
}

TEST_F(JigsawTest, JoinedGroupSnapsAsAWhole) {
    Board_Puzzle& b = *StartBoard(360, 270, 3);
    CellGroup& host = GroupAt(b, 1, 1);
    CellGroup& dropped = GroupAt(b, 1, 0);
    ParkOthers(b, {&host, &dropped});
    Put(host, Vec3(300, -100, 0));
    Put(dropped, host.cells.front()->curPos +
                     (dropped.cells.front()->rightPos - host.cells.front()->rightPos));
    Click(dropped);
    ASSERT_EQ(host.cells.size(), 2u);
    Put(host, host.cells.front()->rightPos + Vec3(-8, 6, 0));
    Click(host);
    EXPECT_TRUE(host.setted);
    for (auto& c : host.cells) {
        const Vec3 w = c->object()->WorldPosition();
        EXPECT_FLOAT_EQ(w.x, c->rightPos.x);
        EXPECT_FLOAT_EQ(w.y, c->rightPos.y);
        EXPECT_FALSE(c->mesh->object()->GetComponent<BoxCollider>()->enabled);
    }
}

// A group stops with its piece half a piece inside the view's edge: wholly in view, not under it.
TEST_F(JigsawTest, DragFollowsThePointerAndKeepsThePieceInView) {
    struct Case {
        int screenW, screenH;
        float ortho;
        float unitsPer100px;
        Rect view;
    };
    for (const Case& c :
         {Case{1080, 1920, 960, 100, {-540, -960, 1080, 1920}},
          Case{1080, 1920, 480, 50, {-270, -480, 540, 960}},
          Case{1280, 720, 340, 100 * 340 / 360.0f, {-604.444f, -340, 1208.889f, 680}}}) {
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        mainCam->orthographicSize = c.ortho;
        Board_Puzzle& b = *StartBoard(360, 270, 3);
        EXPECT_NEAR(b.rectScreen.x, c.view.x, 1e-3);
        EXPECT_NEAR(b.rectScreen.y, c.view.y, 1e-3);
        EXPECT_NEAR(b.rectScreen.width, c.view.width, 1e-3);
        EXPECT_NEAR(b.rectScreen.height, c.view.height, 1e-3);
        CellGroup& g = *b.groups[0];
        ParkOthers(b, {&g});
        Put(g, Vec3(0, 0, 0));
        const Vec3 from = ScreenOf(g.object()->WorldPosition());
        Input::SetPointer(from.x, from.y);
        Input::Press();
        Step();
        EXPECT_EQ(b.curGroup.Get(), &g);
        Input::SetPointer(from.x + 100, from.y - 100);
        Step();
        EXPECT_NEAR(g.object()->localPosition.x, c.unitsPer100px, 1e-3);
        EXPECT_NEAR(g.object()->localPosition.y, -c.unitsPer100px, 1e-3);
        Input::SetPointer(from.x + 100000, from.y + 100000);
        Step();
        EXPECT_NEAR(g.object()->localPosition.x, c.view.xMax() - float(b.sizeCellX) / 2, 1e-3);
        EXPECT_NEAR(g.object()->localPosition.y, c.view.yMax() - float(b.sizeCellY) / 2, 1e-3);
        Input::Release();
        Step();
        EXPECT_FALSE(b.curGroup);
    }
}

TEST_F(JigsawTest, SolvingEndsWithOneGameOverHalfASecondLater) {
    Object* probeObj = Object::Create("Probe");
    auto* probe = probeObj->AddComponent<GameOverProbe>();
    Board_Puzzle& b = *StartBoard(480, 360, 4);
    int moves = 0;
    while (!b.SolveFinished() && moves < 200) {
        auto move = b.NextSolveMove();
        ASSERT_TRUE(move.has_value());
        Drag(move->from, move->to);
        ExpectKeysMatchIndices(b);
        ++moves;
    }
    ASSERT_TRUE(b.gameover);
    EXPECT_EQ(moves, 16);
    EXPECT_TRUE(b.pictOver->activeSelf());
    EXPECT_FALSE(b.NextSolveMove().has_value());
    EXPECT_EQ(probe->count, 0);
    Settle(0.4f);
    EXPECT_EQ(probe->count, 0);
    Settle(0.2f);
    EXPECT_EQ(probe->count, 1);
    // Presses after the end do nothing.
    const Vec3 before = b.groups[3]->object()->localPosition;
    Drag(ScreenOf(b.groups[3]->cells.front()->object()->WorldPosition()), Vec3(10, 10, 0));
    EXPECT_EQ(b.groups[3]->object()->localPosition, before);
    Settle(1.0f);
    EXPECT_EQ(probe->count, 1);
}

// On a small piece a blank can take the very centre of its drawing (past 20 x 20 it does for
// hundreds of pieces): the solver must still press where the piece is drawn, or it stalls.
TEST_F(JigsawTest, TheSolverTakesAPieceWhoseCentreIsCutAway) {
    Board_Puzzle& b = *StartBoard(480, 360, 4);
    Texture& capture = *b.texPuzzle;
    // Every piece's centre, a third of a cell across and down, transparent.
    for (auto& g : b.groups) {
        const DC_Cell& d = *g->cells.front()->data;
        const int cx = 2 * b.sizeCellX * d.posX + b.sizeCellX;
        const int cy = capture.height() - (2 * b.sizeCellY * d.posY + b.sizeCellY);
        for (int y = cy - b.sizeCellY / 3; y <= cy + b.sizeCellY / 3; ++y)
            for (int x = cx - b.sizeCellX / 3; x <= cx + b.sizeCellX / 3; ++x)
                capture.SetPixel(x, y, 0);
    }
    capture.Apply();
    int moves = 0;
    while (!b.SolveFinished() && moves < 40) {
        auto move = b.NextSolveMove();
        ASSERT_TRUE(move.has_value());
        Drag(move->from, move->to);
        ++moves;
    }
    EXPECT_TRUE(b.gameover);
    EXPECT_EQ(moves, 16);
}

TEST_F(JigsawTest, DestroyingTheBoardReleasesEverything) {
    StartBoard(64, 48, 2); // let the first board make any lazily built shared resources
    Lib::RemoveObjects(sceneRoot);
    Step();
    const int textures = Texture::LiveCount();
    const int materials = Material::LiveCount();
    StartBoard(480, 360, 6);
    EXPECT_GT(Material::LiveCount(), materials);
    Lib::RemoveObjects(sceneRoot);
    Step();
    EXPECT_EQ(Texture::LiveCount(), textures);
    EXPECT_EQ(Material::LiveCount(), materials);
    // Destroyed in the middle of the capture.
    StartBoard(480, 360, 6, false);
    Lib::RemoveObjects(sceneRoot);
    Step();
    EXPECT_EQ(Texture::LiveCount(), textures);
    EXPECT_EQ(Material::LiveCount(), materials);
}

} // namespace
