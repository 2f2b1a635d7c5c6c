#pragma once
#include "platform/Material.h"

namespace tess {

// A material copy that belongs to one component. Copying the component (cloning) never copies
// the ownership: the copy starts without a material of its own.
class OwnedMaterial {
  public:
    OwnedMaterial() = default;
    OwnedMaterial(const OwnedMaterial&) {}
    OwnedMaterial(OwnedMaterial&& o) noexcept : material_(o.material_) { o.material_ = nullptr; }
    OwnedMaterial& operator=(const OwnedMaterial&) = delete;
    ~OwnedMaterial() { Reset(); }

    // Makes a private copy of source and returns it.
    Material* CopyFrom(const Material& source) {
        Reset();
        material_ = new Material(source);
        return material_;
    }
    Material* Get() const { return material_; }
    void Reset() {
        delete material_;
        material_ = nullptr;
    }

  private:
    Material* material_ = nullptr;
};

} // namespace tess
