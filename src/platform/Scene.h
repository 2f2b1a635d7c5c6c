#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace tess {

// A loaded scene: a name and its top-level objects. The store scene holds object templates,
// which never run their steps.
class Scene {
  public:
    explicit Scene(std::string n, bool store = false) : name(std::move(n)), isStore(store) {}
    ~Scene();
    std::string name;
    const bool isStore;

    size_t RootCount() const { return roots_.size(); }
    Object* Root(size_t i) const { return roots_[i].get(); }
    std::vector<Object*> Roots() const;
    // Finds an object by path ("UIRoot/Win_GameMenu"); nullptr when none.
    Object* FindPath(const std::string& path) const;

  private:
    friend class Object;
    friend class Engine;
    std::vector<std::unique_ptr<Object>> roots_;
};

} // namespace tess
