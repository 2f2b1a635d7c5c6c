#include <string>

#include "boards/Board.h"
#include "boards/Board_Mosaic.h"
#include "boards/Board_Puzzle.h"
#include "boards/Board_PuzzleLogic.h"
#include "content/Registry.h"
#include "pieces/Cell.h"
#include "pieces/CellDraw.h"
#include "pieces/CellGroup.h"
#include "pieces/JointMasks.h"
#include "pieces/PieceShader.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace tess::content {
namespace {

// Template materials are shared by every clone and live as long as the process; the pieces and
// drawings make their own copies.
Material* SharedMaterial(const Shader* shader, const char* name, Color color = {1, 1, 1, 1}) {
    auto* m = new Material(shader, name);
    m->color = color;
    return m;
}

Material* PlayMaterial() {
    static Material* m = SharedMaterial(PlainTexturedShader(), "CellMesh");
    return m;
}
Material* FaceMaterial() {
    static Material* m = SharedMaterial(PieceShader(), "CellFace");
    return m;
}
// The picture's place before it is restored: a shade a little lighter than the background.
Material* BackMaterial() {
    static Material* m = SharedMaterial(SolidColorShader(), "PictBack", {0.17f, 0.19f, 0.24f, 1});
    return m;
}
Material* FrameMaterial() {
    static Material* m = SharedMaterial(SolidColorShader(), "PictFrame", {0.30f, 0.33f, 0.40f, 1});
    return m;
}
Material* OverMaterial() {
    static Material* m = SharedMaterial(PlainTexturedShader(), "PictOver");
    return m;
}
// The logic board shows the picture dimmed, so that every piece put in place stands out.
Material* DimmedPictureMaterial() {
    static Material* m =
        SharedMaterial(PlainTexturedShader(), "PictBackDimmed", {0.45f, 0.45f, 0.5f, 1});
    return m;
}
// The tile's drawing: the piece shader with four straight sides, so a tile covers its own cell
// and nothing of the margin around it.
Material* TileFaceMaterial() {
    static Material* m = [] {
        auto* tile = new Material(*FaceMaterial());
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

// The parts every board template holds besides its board component.
struct BoardParts {
    Object* root = nullptr;
    Object* rootCells = nullptr;
    Object* pictBack = nullptr;
    Object* pictOver = nullptr;
    CellGroup* prefGroup = nullptr;
    Camera* camDraw = nullptr;
};

// A group holding one piece: the piece's play mesh (a pointer hit knows it as its Cell's mesh)
// and its drawing, whose face quad the capture camera sees.
CellGroup* BuildGroupTemplate(Object* parent) {
    Object* group = Object::Create("Group", parent);
    auto* cellGroup = group->AddComponent<CellGroup>();
    Object* piece = Object::Create("Piece", group);
    auto* cell = piece->AddComponent<Cell>();

    Object* mesh = Object::Create("CellMesh", piece);
    cell->mesh = AddQuad(mesh, PlayMaterial());
    mesh->AddComponent<BoxCollider>();

    Object* drawNode = Object::Create("Draw", piece);
    auto* draw = drawNode->AddComponent<CellDraw>();
    Object* face = Object::Create("Face", drawNode);
    face->layer = Layers::PieceDrawing;
    draw->mesh = AddQuad(face, FaceMaterial());
    draw->jointMasks = JointMasks::All();
    draw->outline = 1;

    cell->draw = draw;
    cellGroup->cells.emplace_back(cell);
    return cellGroup;
}

// Root with the board marker, the picture's back and over planes, the piece root, the group
// template and the capture camera far to the right of the main camera's view (only its x
// enters the drawing layout; its y matches the pieces' origin). overZ: the over plane must lie
// in front of every piece once the board is finished.
BoardParts BuildBoardParts(const std::string& name, Material* back, float overZ) {
    BoardParts p;
    p.root = Object::Create(name);
    p.root->AddComponent<Board>();

    p.pictBack = Object::Create("PictBack", p.root);
    p.pictBack->localPosition = Vec3(0, 0, 2);
    AddQuad(p.pictBack, back);
    // A thin frame just behind the back plane, scaled with it.
    Object* frame = Object::Create("Frame", p.pictBack);
    frame->localPosition = Vec3(0, 0, 0.5f);
    frame->localScale = Vec3(1.012f, 1.016f, 1);
    AddQuad(frame, FrameMaterial());

    p.pictOver = Object::Create("PictOver", p.root);
    p.pictOver->localPosition = Vec3(0, 0, overZ);
    AddQuad(p.pictOver, OverMaterial());

    p.rootCells = Object::Create("RootCells", p.root);
    p.prefGroup = BuildGroupTemplate(p.root);

    Object* cam = Object::Create("CamDraw", p.root);
    cam->localPosition = Vec3(4000, 0, -10);
    p.camDraw = cam->AddComponent<Camera>();
    p.camDraw->layerMask = Layers::Mask(Layers::PieceDrawing);
    p.camDraw->isMain = false;
    p.camDraw->enabled = false;
    return p;
}

template <class B> Object* Finish(const BoardParts& p) {
    auto* board = p.root->AddComponent<B>();
    board->rootCells = p.rootCells;
    board->pictBack = p.pictBack;
    board->pictOver = p.pictOver;
    board->prefGroup = p.prefGroup;
    board->camDraw = p.camDraw;
    return p.root;
}

Object* BuildPuzzleBoard() {
    return Finish<Board_Puzzle>(BuildBoardParts("Board_Puzzle", BackMaterial(), -5));
}

Object* BuildLogicBoard() {
    return Finish<Board_PuzzleLogic>(
        BuildBoardParts("Board_PuzzleLogic", DimmedPictureMaterial(), -5));
}

Object* BuildMosaicBoard() {
    // Tiles that glide keep the z of their last raise, down to -2 (N - 1); the finished picture
    // covers them all.
    BoardParts p = BuildBoardParts("Board_Mosaic", BackMaterial(), -1000);
    Cell& tile = *p.prefGroup->cells.front();
    for (Object* quad : tile.draw->object()->Children())
        if (auto* r = quad->GetComponent<QuadRenderer>(); r && r->material)
            r->material = TileFaceMaterial();
    // Tiles stand edge to edge: a press takes the tile whose own cell is under the pointer, not
    // a neighbour whose empty margin reaches over it.
    if (auto* box = tile.mesh->object()->GetComponent<BoxCollider>()) box->size = Vec2(0.5f, 0.5f);
    return Finish<Board_Mosaic>(p);
}

} // namespace

void RegisterBoardTemplates() {
    Engine::RegisterTemplate("Store/Group", [] { return BuildGroupTemplate(nullptr)->object(); });
    Engine::RegisterTemplate("Store/Board_Puzzle", BuildPuzzleBoard);
    Engine::RegisterTemplate("Store/Board_PuzzleLogic", BuildLogicBoard);
    Engine::RegisterTemplate("Store/Board_Mosaic", BuildMosaicBoard);
}

} // namespace tess::content
