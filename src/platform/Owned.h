#pragma once
#include <utility>

namespace tess {

// Something (a texture, a material copy) that belongs to one component. Copying the component
// (cloning its template) never copies the ownership: the copy starts without one, so a
// component's default copy is the right one.
template <class T> class Owned {
  public:
    Owned() = default;
    Owned(const Owned&) {}
    Owned(Owned&& o) noexcept : held_(std::exchange(o.held_, nullptr)) {}
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    // Takes t, releasing what was held before.
    Owned& operator=(T* t) {
        if (t != held_) Reset();
        held_ = t;
        return *this;
    }
    operator T*() const { return held_; }
    T* operator->() const { return held_; }
    T& operator*() const { return *held_; }
    T* Get() const { return held_; }
    void Reset() {
        delete held_;
        held_ = nullptr;
    }

  private:
    T* held_ = nullptr;
};

} // namespace tess
