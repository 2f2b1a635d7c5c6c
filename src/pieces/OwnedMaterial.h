#pragma once
#include "platform/Material.h"
#include "platform/Owned.h"

namespace tess {

// A material copy that belongs to one component (a clone starts without one).
class OwnedMaterial : public Owned<Material> {
  public:
    // Makes a private copy of source and returns it.
    Material* CopyFrom(const Material& source) {
        Owned<Material>::operator=(new Material(source));
        return Get();
    }
};

} // namespace tess
