/*
 * Moves joined pieces as one by parenting them to the group's node. Each piece's curPos caches its
 * position with the group's offset added: UpdateCellPos recomputes it, while SetToLinkPosition
 * shifts node and cache together. SetToRightPosition marks the group placed and moves only the
 * node.
 */
#include "pieces/CellGroup.h"

#include "platform/Object.h"
#include "platform/Render.h"

namespace tess {

void CellGroup::AddCell(Cell* cell) {
    cells.emplace_back(cell);
    Object* node = cell->object();
    node->SetParent(object(), true);
    node->localPosition.z = 0;
}

void CellGroup::AddCells(const std::vector<Ref<Cell>>& addCells) {
    // The caller may pass our own list's contents; walk a copy so appending cannot disturb it.
    const std::vector<Ref<Cell>> list = addCells;
    for (const Ref<Cell>& c : list)
        AddCell(c.Get());
}

void CellGroup::UpdateIndex() {
    Vec3& p = object()->localPosition;
    // Loose groups stack two units apart, index 3 at -6; a placed one sits at -1, between indices
    // 0 and 1, from the next call on.
    p.z = setted ? -1.0f : float(-2 * index);
}

void CellGroup::UpdateCellPos() {
    const Vec3 groupPos = object()->localPosition;
    for (const Ref<Cell>& c : cells) {
        c->curPos = c->object()->localPosition + groupPos;
        c->curPos.z = 0;
    }
}

void CellGroup::SetToRightPosition(Vec3 delta) {
    setted = true;
    object()->localPosition += delta;
    // With their colliders off, placed pieces can no longer be hit through them.
    for (const Ref<Cell>& c : cells)
        if (auto* box = c->mesh->object()->GetComponent<BoxCollider>()) box->enabled = false;
}

void CellGroup::SetToLinkPosition(Vec3 delta) {
    object()->localPosition += delta;
    for (const Ref<Cell>& c : cells)
        c->curPos += delta;
}

void CellGroup::Fields(FieldVisitor& v) {
    v.Field("index", index);
    v.Field("cells", cells);
    v.Field("setted", setted);
}

} // namespace tess
