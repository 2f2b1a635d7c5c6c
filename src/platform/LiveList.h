#pragma once
#include <algorithm>
#include <vector>

namespace tess {

// The awake components of one class that are still alive, for lookups that would otherwise walk
// every loaded object each frame. A component joins in its Awake and leaves in its destructor.
template <class T> class LiveList {
  public:
    static const std::vector<T*>& All() { return list(); }
    static void Join(T* c) {
        if (std::find(list().begin(), list().end(), c) == list().end()) list().push_back(c);
    }
    static void Leave(T* c) { std::erase(list(), c); }

  private:
    // Never destroyed: a component that outlives the other statics at exit still leaves it.
    static std::vector<T*>& list() {
        static auto* l = new std::vector<T*>;
        return *l;
    }
};

} // namespace tess
