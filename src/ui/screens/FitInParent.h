#pragma once
#include "platform/Component.h"

namespace tess {

// Scales a screen's body uniformly so that its authored size fits inside its parent's rectangle:
// the canvas keeps 700 units along the longer side, so a wide phone leaves fewer units of height
// than the layout was drawn for. With upscale the body also grows to fill a larger parent.
class FitInParent : public ComponentOf<FitInParent> {
  public:
    static constexpr const char* kTypeName = "FitInParent";

    bool upscale = false;

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
    void Fields(FieldVisitor& v) override { v.Field("upscale", upscale); }
};

} // namespace tess
