#pragma once
#include <cstdint>
#include <vector>

#include "pieces/OwnedMaterial.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Owned.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Texture.h"

namespace tess {

class Cell;
class CellGroup;

// What makes a loose piece read as a piece on the table: a thin dark line along its cut and a
// soft shadow, larger while it is lifted. Both come from the captured pieces' own alpha, into two
// textures laid out like the capture, one tile per piece, drawn on a quad behind each piece; the
// capture and the pieces' own drawing are left as they are.
class PieceLook {
  public:
    struct Sheets {
        Owned<Texture> resting; // outline and a close shadow
        Owned<Texture> lifted;  // outline and a wider, farther shadow
        // Per piece (posX + posY * across): the opaque part of its tile, in world units from
        // the piece's centre.
        std::vector<Rect> drawn;
    };

    // From the capture of boardX x boardY pieces of cellX x cellY units (a tile of 2 cellX x 2
    // cellY texels each).
    static void Build(const Texture& capture, int32_t boardX, int32_t boardY, int32_t cellX,
                      int32_t cellY, Sheets& out);
    // Gives the piece its quad behind it, showing its tile of the resting sheet.
    static void Attach(Cell& piece, Texture* resting);
    // The group's pieces show the lifted sheet (held) or the resting one.
    static void Lift(const CellGroup& g, Texture* sheet);
    // Placed pieces lose both outline and shadow; faded ones show them faded alike.
    static void Show(const CellGroup& g, bool shown, float opacity);
};

// The quad behind one piece (its own material, so a sheet can change per group).
class PieceShadow : public ComponentOf<PieceShadow> {
  public:
    static constexpr const char* kTypeName = "PieceShadow";
    Ref<QuadRenderer> quad;
    void Fields(FieldVisitor& v) override;
    void OnDestroy() override;
    Material* Own(const Material& from) { return material_.CopyFrom(from); }

  private:
    OwnedMaterial material_;
};

} // namespace tess
