#pragma once
#include <memory>

#include "pieces/DC_Cell.h"
#include "pieces/OwnedMaterial.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Render.h"

namespace tess {

class CellDraw;

// One piece: knows where it belongs and shows its own tile of the board's piece texture on its
// play mesh.
class Cell : public ComponentOf<Cell> {
  public:
    static constexpr const char* kTypeName = "Cell";

    Ref<QuadRenderer> mesh;
    Ref<CellDraw> draw;
    std::shared_ptr<DC_Cell> data;
    Vec3 rightPos;
    Vec3 curPos;

    void SetData(std::shared_ptr<DC_Cell> d);

    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

  private:
    OwnedMaterial material_;
};

} // namespace tess
