/*
 * Checks pieces and their groups by the numbers: where a cell belongs, which part of the picture
 * it shows, how groups move and merge, and which materials they free. Groups are cloned from the
 * store's template, a cell or its drawing is filled from a hand-made record through SetData, and
 * the resulting positions and material slots are read back. Tests that count live materials run
 * one engine frame after destroying objects, before they count again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board_fixture.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "pieces/CellGroup.h"
#include "pieces/JointMasks.h"
#include "platform/Material.h"

using namespace tess;
using tess::testing::BoardFixture;

namespace {

struct PiecesTest : BoardFixture {
    // A live group cloned from the store's group template.
    CellGroup* NewGroup() {
        Object* tmpl = Engine::LoadTemplate("Store/Group");
        return Engine::Clone(tmpl)->GetComponent<CellGroup>();
    }
    static std::shared_ptr<DC_Cell> Record(int px, int py, int bx, int by, int cx, int cy,
                                           float pw = 0, float ph = 0) {
        auto d = std::make_shared<DC_Cell>();
        d->posX = px;
        d->posY = py;
        d->sizeBoardX = bx;
        d->sizeBoardY = by;
        d->sizeCellX = cx;
        d->sizeCellY = cy;
        // Without a picture size the cells tile the picture exactly: three columns of 333 make it
        // 999 wide. Zero or less counts as not given.
        d->sizePictX = pw > 0 ? pw : float(cx * bx);
        d->sizePictY = ph > 0 ? ph : float(cy * by);
        return d;
    }
};

TEST_F(PiecesTest, RightPositionAndTileFollowTruncatingGridArithmetic) {
    struct Case {
        int px, py, bx, by, cx, cy;
        float x, y;       // right position
        float offX, offY; // play mesh tile offset
    };
    // The x values follow px * cx + cx / 2 - cx * bx / 2 in whole numbers: for two columns of 335,
    // half a cell is 167, so the columns land at 167 - 335 = -168 and 335 + 167 - 335 = 167. Row 0
    // is the top one, so y falls as py grows, while the tile offset counts from the bottom as (by
    // - 1 - py) / by, which gives 2/3 for row 0 of 3.
    const Case cases[] = {
        {0, 0, 3, 3, 333, 250, -333, 250, 0, 2 / 3.0f},
        {1, 1, 3, 3, 333, 250, 0, 0, 1 / 3.0f, 1 / 3.0f},
        {2, 2, 3, 3, 333, 250, 333, -250, 2 / 3.0f, 0},
        {2, 0, 3, 3, 333, 250, 333, 250, 2 / 3.0f, 2 / 3.0f},
        {0, 2, 3, 3, 333, 250, -333, -250, 0, 0},
        {0, 0, 2, 2, 335, 300, -168, 150, 0, 0.5f},
        {1, 1, 2, 2, 335, 300, 167, -150, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << "," << c.py << " of " << c.bx);
        Cell& cell = *NewGroup()->cells.front();
        cell.SetData(Record(c.px, c.py, c.bx, c.by, c.cx, c.cy));
        EXPECT_EQ(cell.rightPos, Vec3(c.x, c.y, 0));
        EXPECT_EQ(cell.mesh->object()->localScale, Vec3(2.0f * c.cx, 2.0f * c.cy, 1));
        const TextureSlot* slot = cell.mesh->material->Slot("_MainTex");
        ASSERT_NE(slot, nullptr);
        EXPECT_FLOAT_EQ(slot->scale.x, 1.0f / c.bx);
        EXPECT_FLOAT_EQ(slot->scale.y, 1.0f / c.by);
        EXPECT_NEAR(slot->offset.x, c.offX, 1e-6);
        EXPECT_NEAR(slot->offset.y, c.offY, 1e-6);
    }
}

TEST_F(PiecesTest, GroupDepthPositionsAndMoves) {
    CellGroup& g = *NewGroup();
    Cell& cell = *g.cells.front();
    g.index = 7;
    g.UpdateIndex();
    // Each index step moves a loose group 2 nearer along z, so 7 gives -14. Once setted it sits at
    // -1 whatever its index, as the end of this test shows with index 9.
    EXPECT_EQ(g.object()->localPosition.z, -14);
    g.index = 0;
    g.UpdateIndex();
    EXPECT_EQ(g.object()->localPosition.z, 0);

    g.object()->localPosition = Vec3(40, -20, -6);
    cell.object()->localPosition = Vec3(10, 5, 0);
    g.UpdateCellPos();
    // The group's and the cell's local positions added up, with the depth dropped: 40 + 10 and -20
    // + 5.
    EXPECT_EQ(cell.curPos, Vec3(50, -15, 0));

    auto* box = cell.mesh->object()->GetComponent<BoxCollider>();
    // The argument is a shift, not a target: 40 + 3 and -20 - 4. The depth stays, and the cells'
    // curPos is brought up to date.
    g.SetToLinkPosition(Vec3(3, -4, 0));
    EXPECT_EQ(g.object()->localPosition, Vec3(43, -24, -6));
    EXPECT_EQ(cell.curPos, Vec3(53, -19, 0));
    EXPECT_FALSE(g.setted);
    EXPECT_TRUE(box->enabled);

    // Also a shift, but this one marks the group as setted and switches its collider off, so it
    // can no longer be picked up.
    g.SetToRightPosition(Vec3(-3, 4, 0));
    EXPECT_EQ(g.object()->localPosition, Vec3(40, -20, -6));
    EXPECT_EQ(cell.curPos, Vec3(53, -19, 0)); // left for the caller
    EXPECT_TRUE(g.setted);
    EXPECT_FALSE(box->enabled);
    g.index = 9;
    g.UpdateIndex();
    EXPECT_EQ(g.object()->localPosition.z, -1);
}

TEST_F(PiecesTest, AddCellsAppendsInOrderAndKeepsWorldPlacement) {
    CellGroup& a = *NewGroup();
    CellGroup& b = *NewGroup();
    CellGroup& c = *NewGroup();
    a.object()->localPosition = Vec3(100, 0, -4);
    b.object()->localPosition = Vec3(-50, 30, -8);
    c.object()->localPosition = Vec3(7, -9, -2);
    std::vector<Ref<Cell>> incoming{b.cells.front(), c.cells.front()};
    // Noted before the merge, since AddCells gives the cells a new parent and recomputes their
    // local positions.
    const Vec3 wb = b.cells.front()->object()->WorldPosition();
    const Vec3 wc = c.cells.front()->object()->WorldPosition();
    Cell* old = a.cells.front().Get();
    a.AddCells(incoming);
    ASSERT_EQ(a.cells.size(), 3u);
    EXPECT_EQ(a.cells[0].Get(), old);
    EXPECT_EQ(a.cells[1].Get(), incoming[0].Get());
    EXPECT_EQ(a.cells[2].Get(), incoming[1].Get());
    EXPECT_EQ(incoming.size(), 2u);
    for (auto [cell, world] : {std::pair{a.cells[1].Get(), wb}, std::pair{a.cells[2].Get(), wc}}) {
        EXPECT_EQ(cell->object()->parent(), a.object());
        // The local depth becomes 0, so a cell takes on its new group's depth; that is why the
        // world z is not compared below.
        EXPECT_EQ(cell->object()->localPosition.z, 0);
        const Vec3 now = cell->object()->WorldPosition();
        EXPECT_FLOAT_EQ(now.x, world.x);
        EXPECT_FLOAT_EQ(now.y, world.y);
    }
}

TEST_F(PiecesTest, DrawingRegionJointsAndOutline) {
    const std::vector<Texture*>& masks = JointMasks::All();
    ASSERT_GE(masks.size(), 5u);
    struct Case {
        int px, py;
        float offX, offY;
    };
    // The quad is 512 wide for a cell of 256, so it reaches 128 past the cell on each side: column
    // 0 starts at -128 / 1024 = -0.125 and column 3 at 640 / 1024 = 0.625. The vertical offsets
    // lie one whole picture lower than the place counted from the bottom: row 0 gives 0.625 - 1 =
    // -0.375.
    for (const Case& c : {Case{0, 0, -0.125f, -0.375f}, Case{3, 3, 0.625f, -1.125f}}) {
        Cell& cell = *NewGroup()->cells.front();
        CellDraw& draw = *cell.draw;
        draw.SetData(Record(c.px, c.py, 4, 4, 256, 256, 1024, 1024));
        const TextureSlot* slot = draw.mesh->material->Slot("_MainTex");
        ASSERT_NE(slot, nullptr);
        EXPECT_FLOAT_EQ(slot->scale.x, 0.5f);
        EXPECT_FLOAT_EQ(slot->scale.y, 0.5f);
        EXPECT_FLOAT_EQ(slot->offset.x, c.offX);
        EXPECT_FLOAT_EQ(slot->offset.y, c.offY);
        EXPECT_EQ(draw.mesh->object()->localScale, Vec3(512, 512, 1));
        EXPECT_TRUE(draw.dataDraw && draw.dataDraw->joints.empty());
    }

    // Three quads, outline 2: every authored offset doubles, each quad its own material.
    Cell& cell = *NewGroup()->cells.front();
    CellDraw& draw = *cell.draw;
    Object* node = draw.object();
    for (int i = 0; i < 2; ++i) {
        Object* extra = Object::Create("Extra", node);
        extra->localPosition = Vec3(1.0f + i, -2, 0.5f);
        extra->AddComponent<QuadRenderer>()->material = draw.mesh->material;
    }
    // Set before SetData, which is where the offsets are multiplied.
    draw.outline = 2;
    const int before = Material::LiveCount();
    draw.SetData(Record(1, 2, 4, 4, 50, 40));
    // The three quads began with one shared material, so three new ones mean that the first quad
    // got its own copy as well.
    EXPECT_EQ(Material::LiveCount(), before + 3);
    EXPECT_EQ(node->Child(1)->localPosition, Vec3(2, -4, 1));
    EXPECT_EQ(node->Child(2)->localPosition, Vec3(4, -4, 1));
    EXPECT_EQ(node->Child(0)->localPosition, Vec3(0, 0, 0));

    // The values are indices into the masks, in the order _Side1 to _Side4, and take effect only
    // through UpdateJoints.
    draw.dataDraw->joints = {0, 2, 1, 0};
    draw.dataDraw->invs = {false, true, false, false};
    draw.UpdateJoints();
    for (Object* q : node->Children()) {
        const Material& m = *q->GetComponent<QuadRenderer>()->material;
        EXPECT_EQ(m.GetTexture("_Side1"), masks[0]);
        EXPECT_EQ(m.GetTexture("_Side2"), masks[2]);
        EXPECT_EQ(m.GetTexture("_Side3"), masks[1]);
        EXPECT_EQ(m.GetTexture("_Side4"), masks[0]);
        // The fallback of -1 tells a value that was never set from a real 0.
        EXPECT_EQ(m.GetFloat("_Invert1", -1), 0);
        EXPECT_EQ(m.GetFloat("_Invert2", -1), 1);
        EXPECT_EQ(m.GetFloat("_Invert3", -1), 0);
        EXPECT_EQ(m.GetFloat("_Invert4", -1), 0);
    }
    Engine::Destroy(node);
    Engine::Frame(0.016f);
    EXPECT_EQ(Material::LiveCount(), before);
}

TEST_F(PiecesTest, PiecesFreeOnlyTheMaterialsTheyMade) {
    Object* tmpl = Engine::LoadTemplate("Store/Group");
    const int before = Material::LiveCount();
    Object* untouched = Engine::Clone(tmpl);
    Object* used = Engine::Clone(tmpl);
    Cell& cell = *used->GetComponent<CellGroup>()->cells.front();
    cell.SetData(Record(0, 0, 2, 2, 30, 30));
    cell.draw->SetData(Record(0, 0, 2, 2, 30, 30));
    // One material for the cell's play mesh and one for its drawing; the clone left without data
    // adds none.
    EXPECT_EQ(Material::LiveCount(), before + 2);
    Engine::Destroy(untouched);
    Engine::Destroy(used);
    Engine::Frame(0.016f);
    // Equality guards both ways: a higher count would mean a leaked copy, a lower one that a clone
    // freed a material it shares with the template.
    EXPECT_EQ(Material::LiveCount(), before);
}

} // namespace
