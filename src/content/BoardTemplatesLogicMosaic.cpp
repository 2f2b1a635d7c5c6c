#include "content/BoardTemplatesLogicMosaic.h"

#include <string>

#include "boards/Board.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_PuzzleLogic.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "pieces/CellGroup.h"
#include "pieces/JointMasks.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace tess::content {

namespace {

// Template materials are shared by every clone and live as long as the process.
Material* SharedMaterial(const Shader* shader, const char* name, Color color) {
    auto* m = new Material(shader, name);
    m->color = color;
    return m;
}

// The logic board shows the picture dimmed, so that every piece put in place stands out.
Material* DimmedPictureMaterial() {
    static Material* m =
        SharedMaterial(PlainTexturedShader(), "PictBackDimmed", {0.45f, 0.45f, 0.5f, 1});
    return m;
}
Material* EmptyPlaceMaterial() {
    static Material* m = SharedMaterial(SolidColorShader(), "PictBack", {0.17f, 0.19f, 0.24f, 1});
    return m;
}
Material* FrameMaterial() {
    static Material* m = SharedMaterial(SolidColorShader(), "PictFrame", {0.30f, 0.33f, 0.40f, 1});
    return m;
}
Material* LogicOverMaterial() {
    static Material* m = SharedMaterial(PlainTexturedShader(), "PictOverLogic", {1, 1, 1, 1});
    return m;
}
Material* MosaicOverMaterial() {
    static Material* m = SharedMaterial(PlainTexturedShader(), "PictOverMosaic", {1, 1, 1, 1});
    return m;
}

// The tile's drawing: the piece shader with four straight sides, so a tile covers its own cell
// and nothing of the margin around it.
Material* TileFaceMaterial(const Material& pieceFace) {
    static Material* m = [&pieceFace] {
        auto* tile = new Material(pieceFace);
        tile->name = "TileFace";
        for (int n = 1; n <= 4; ++n) {
            tile->SetTexture("_Side" + std::to_string(n), JointMasks::All().front());
            tile->SetFloat("_Invert" + std::to_string(n), 0);
        }
        return tile;
    }();
    return m;
}

QuadRenderer* AddQuad(Object* o, Material* material) {
    auto* quad = o->AddComponent<QuadRenderer>();
    quad->material = material;
    return quad;
}

struct Parts {
    Object* root = nullptr;
    Object* rootCells = nullptr;
    Object* pictBack = nullptr;
    Object* pictOver = nullptr;
    CellGroup* prefGroup = nullptr;
    Camera* camDraw = nullptr;
};

// overZ: the over plane must lie in front of every piece when the board is finished.
Parts BuildParts(const char* name, Material* back, Material* over, float overZ) {
    Parts p;
    p.root = Object::Create(name);
    p.root->AddComponent<Board>();

    p.pictBack = Object::Create("PictBack", p.root);
    p.pictBack->localPosition = Vec3(0, 0, 2);
    AddQuad(p.pictBack, back);
    Object* frame = Object::Create("Frame", p.pictBack);
    frame->localPosition = Vec3(0, 0, 0.5f);
    frame->localScale = Vec3(1.012f, 1.016f, 1);
    AddQuad(frame, FrameMaterial());

    p.pictOver = Object::Create("PictOver", p.root);
    p.pictOver->localPosition = Vec3(0, 0, overZ);
    AddQuad(p.pictOver, over);

    p.rootCells = Object::Create("RootCells", p.root);
    // The shared group template: one piece with its play mesh and its drawing.
    Object* group = Engine::Clone(Engine::LoadTemplate("Store/Group"));
    group->SetParent(p.root, false);
    p.prefGroup = group->GetComponent<CellGroup>();

    // Far to the right of the main camera's view; its y matches the pieces' origin.
    Object* cam = Object::Create("CamDraw", p.root);
    cam->localPosition = Vec3(4000, 0, -10);
    p.camDraw = cam->AddComponent<Camera>();
    p.camDraw->layerMask = Layers::Mask(Layers::PieceDrawing);
    p.camDraw->isMain = false;
    p.camDraw->enabled = false;
    return p;
}

template <class B> void Wire(B& board, const Parts& p) {
    board.rootCells = p.rootCells;
    board.pictBack = p.pictBack;
    board.pictOver = p.pictOver;
    board.prefGroup = p.prefGroup;
    board.camDraw = p.camDraw;
}

} // namespace

Object* BuildLogicBoard() {
    Parts p = BuildParts("Board_PuzzleLogic", DimmedPictureMaterial(), LogicOverMaterial(), -5);
    Wire(*p.root->AddComponent<Board_PuzzleLogic>(), p);
    return p.root;
}

Object* BuildMosaicBoard() {
    // Tiles that glide keep the z of their last raise, down to -2 (N - 1); the finished picture
    // covers them all.
    Parts p = BuildParts("Board_Mosaic", EmptyPlaceMaterial(), MosaicOverMaterial(), -1000);
    Cell& tile = *p.prefGroup->cells.front();
    for (Object* quad : tile.draw->object()->Children())
        if (auto* r = quad->GetComponent<QuadRenderer>(); r && r->material)
            r->material = TileFaceMaterial(*r->material);
    // Tiles stand edge to edge: a press takes the tile whose own cell is under the pointer, not
    // a neighbour whose empty margin reaches over it.
    if (auto* box = tile.mesh->object()->GetComponent<BoxCollider>()) box->size = Vec2(0.5f, 0.5f);
    Wire(*p.root->AddComponent<Board_Mosaic>(), p);
    return p.root;
}

void RegisterLogicAndMosaicTemplates() {
    Engine::RegisterTemplate("Store/Board_PuzzleLogic", BuildLogicBoard);
    Engine::RegisterTemplate("Store/Board_Mosaic", BuildMosaicBoard);
}

} // namespace tess::content
