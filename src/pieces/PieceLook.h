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
        // One of each per page of the capture, laid out like it at their own scale.
        std::vector<Owned<Texture>> resting; // outline and a close shadow
        std::vector<Owned<Texture>> lifted;  // outline and a wider, farther shadow
        // Per piece (posX + posY * across): the opaque part of its tile, in world units from
        // the piece's centre.
        std::vector<Rect> drawn;
    };
    // A page of the capture: the block of tiles it holds, from piece (firstX, firstY), across x
    // down tiles.
    struct Page {
        const Texture* capture = nullptr;
        int32_t firstX = 0, firstY = 0, across = 0, down = 0;
    };

    // From the capture of boardX x boardY pieces of cellX x cellY units at scale texels per unit
    // (a tile of 2 cellX x 2 cellY units each), the sheets at lookScale texels per unit (at most
    // scale: the shadows are soft, and a lower scale keeps their memory small).
    static void Build(const std::vector<Page>& pages, int32_t boardX, int32_t boardY, int32_t cellX,
                      int32_t cellY, int32_t scale, int32_t lookScale, Sheets& out);
    // Gives the piece its quad behind it, showing its tile of page's resting sheet (the quad
    // takes the piece's own texture scale and offset, which the sheets share).
    static void Attach(Cell& piece, const Sheets& sheets, size_t page);
    // The group's pieces show the lifted sheet (held) or the resting one.
    static void Lift(const CellGroup& g, bool lifted);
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
    // The sheets of its page (the board owns them).
    Texture* resting = nullptr;
    Texture* lifted = nullptr;

  private:
    OwnedMaterial material_;
};

} // namespace tess
