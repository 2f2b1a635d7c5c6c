#pragma once
#include <memory>
#include <vector>

#include "pieces/DC_Cell.h"
#include "pieces/DC_CellDraw.h"
#include "pieces/OwnedMaterial.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Render.h"

namespace tess {

class Texture;

// The drawing of one piece: its child quads cut the piece (tabs and blanks) out of a square twice
// the piece's size with the piece shader. It exists only until the board has captured it.
class CellDraw : public ComponentOf<CellDraw> {
  public:
    static constexpr const char* kTypeName = "CellDraw";

    Ref<QuadRenderer> mesh; // the face quad, one of the children
    std::shared_ptr<DC_Cell> data;
    std::shared_ptr<DC_CellDraw> dataDraw;
    std::vector<Texture*> jointMasks; // entry 0 is the straight edge
    float outline = 1;

    void SetData(std::shared_ptr<DC_Cell> d);
    void UpdateJoints();

    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

  private:
    std::vector<OwnedMaterial> materials_;
};

} // namespace tess
