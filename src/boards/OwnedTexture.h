#pragma once
#include "platform/RenderTarget.h"
#include "platform/Texture.h"

namespace tess {

// A texture that belongs to one board. Copying the board (cloning its template) never copies the
// ownership: the copy starts without one, so the default copy of a board is the right one.
template <class T> class OwnedTexture {
  public:
    OwnedTexture() = default;
    OwnedTexture(const OwnedTexture&) {}
    OwnedTexture& operator=(const OwnedTexture&) = delete;
    ~OwnedTexture() { Reset(); }

    // Takes t, releasing what was held before.
    OwnedTexture& operator=(T* t) {
        if (t != texture_) Reset();
        texture_ = t;
        return *this;
    }
    operator T*() const { return texture_; }
    T* operator->() const { return texture_; }
    T& operator*() const { return *texture_; }
    T* Get() const { return texture_; }
    void Reset() {
        delete texture_;
        texture_ = nullptr;
    }

  private:
    T* texture_ = nullptr;
};

} // namespace tess
