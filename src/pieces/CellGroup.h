#pragma once
#include <cstdint>
#include <vector>

#include "pieces/Cell.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tess {

// Pieces that move as one. The board keeps every group under the key equal to its index; a
// group is finished once placed (or emptied into another group) and stays so.
class CellGroup : public ComponentOf<CellGroup> {
  public:
    static constexpr const char* kTypeName = "CellGroup";

    int32_t index = 0;
    std::vector<Ref<Cell>> cells;
    bool setted = false;

    void AddCell(Cell* cell);
    // Takes every piece of the list, in order; the list itself is left as it is.
    void AddCells(const std::vector<Ref<Cell>>& addCells);
    void UpdateIndex();
    void UpdateCellPos();
    void SetToRightPosition(Vec3 delta);
    void SetToLinkPosition(Vec3 delta);

    void Fields(FieldVisitor& v) override;
};

} // namespace tess
