#pragma once
#include "pieces/OwnedMaterial.h"
#include "platform/Component.h"

namespace tess {

class Object;

// The whole picture, drawn faintly in front of every piece of a board while the player holds the
// "show picture" control. It sits under the board and owns its material, so it goes with the
// board whatever happens to the windows.
class PictureHint : public ComponentOf<PictureHint> {
  public:
    static constexpr const char* kTypeName = "PictureHint";

    float opacity = 0.4f;

    // A hidden hint over the board's over plane (its "PictOver" child); none when it has none.
    static PictureHint* Attach(Object& board);
    void SetShown(bool shown);
    bool Shown() const;

    void Fields(FieldVisitor& v) override;

  private:
    OwnedMaterial material_;
};

} // namespace tess
