#include <string>

#include "content/BoardTemplatesLogicMosaic.h"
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

QuadRenderer* AddQuad(Object* o, Material* material) {
    auto* quad = o->AddComponent<QuadRenderer>();
    quad->material = material;
    return quad;
}

// A group holding one piece: the piece's play mesh (named so that a pointer hit recognises it)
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

} // namespace

void RegisterBoardTemplates() {
    Engine::RegisterTemplate("Store/Group", [] { return BuildGroupTemplate(nullptr)->object(); });
    RegisterLogicAndMosaicTemplates();
}

} // namespace tess::content
