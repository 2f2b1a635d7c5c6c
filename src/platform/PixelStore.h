#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tess {

// An allocator whose containers leave elements they grow by unwritten (default-initialised)
// rather than zeroed. A pixel buffer that is about to be overwritten whole then costs no pass of
// its own: a fresh buffer's pages are first touched by whoever writes the pixels (the scaler's
// slices, each on its own thread), not cleared on the calling thread beforehand. Elements given a
// value (assign, insert, push_back, resize with a value) are written as usual.
template <class T> class DefaultInitAllocator : public std::allocator<T> {
  public:
    template <class U> struct rebind { using other = DefaultInitAllocator<U>; };
    DefaultInitAllocator() noexcept = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A texture's pixels, row after row: resize(n) leaves new pixels unwritten, so only code that
// writes every one of them afterwards may grow it that way.
using PixelStore = std::vector<uint32_t, DefaultInitAllocator<uint32_t>>;

} // namespace tess
