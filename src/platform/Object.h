#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Value.h"

namespace tess {

class Scene;

// A scene object: a node of the hierarchy with a placement, an active flag, a layer, a name and
// its components. It owns its components and its children.
class Object {
  public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Creates a top-level object in the active scene (or under parent, keeping a zero placement).
    static Object* Create(const std::string& name, Object* parent = nullptr);

    std::string name;
    int layer = 0;

    // Placement, local to the parent. Rotation is in degrees about z (the scene is flat).
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};

    Affine LocalMatrix() const { return Affine::Compose(localPosition, localRotation, localScale); }
    // The product of the local matrices from the root down, kept from call to call: it is made
    // again only when this node's placement, an ancestor's or its parent has changed since.
    Affine WorldMatrix() const;
    // For a walk from the roots down that looks at every node once (the drawing of a frame, during
    // which no placement changes): the newest change of a placement on the way from the root to
    // this node, given the one of its parent (0 for a top-level node), and then its world matrix,
    // which is valid once every ancestor has been looked at in the same walk.
    uint64_t PlacementChangeBelow(uint64_t parentChange) const;
    const Affine& WorldMatrixAt(uint64_t change) const;
    Vec3 WorldPosition() const { return WorldMatrix().Apply({0, 0, 0}); }
    void SetWorldPosition(Vec3 p);
    // Moves along the node's own axes (rotation only, as a transform's translate does).
    void Translate(Vec3 delta);

    Object* parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t i) const { return children_[i].get(); }
    std::vector<Object*> Children() const;
    int SiblingIndex() const;
    // Re-parents; with worldStays the world placement is kept. nullptr makes it top-level.
    void SetParent(Object* newParent, bool worldStays = true);
    Object* Find(std::string_view childName) const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Scene* scene() const { return scene_; }
    // Names from the scene root joined by "/", with [i] where siblings share a name.
    std::string Path() const;

    template <class T, class... A> T* AddComponent(A&&... a) {
        auto c = std::make_unique<T>(std::forward<A>(a)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentPtr(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object and its descendants, depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same, added to out (whose storage a caller can keep from frame to frame).
    template <class T>
    void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        CollectInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Delivers an operation to every component of this object that has it; silent when none.
    // Returns how many components took it.
    int SendMessage(std::string_view op);
    int SendMessage(std::string_view op, const Args& args);

    const std::shared_ptr<int>& Life() const { return life_; }
    bool IsDestroyPending() const { return destroyPending_; }

    // Changes whenever an object is made or destroyed, changes its parent, is shown or hidden, or
    // gains a component: lists of what the loaded scenes hold (the frame's steps, the quads to
    // draw) are kept until it changes.
    static uint64_t HierarchyVersion();

  private:
    friend class Engine;
    friend class Scene;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    // The parent is known to be active here (or activity does not matter): a child is active in
    // the hierarchy when it is active itself, with no walk up to the root for every node.
    template <class T> void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->active_) ch->CollectBelow<T>(out, includeInactive);
    }
    Component* Attach(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* s);
    static void HierarchyChanged();
    // When this node's own placement (or its parent) last changed, by the clock that the
    // placement cache keeps.
    uint64_t LocalChange() const;

    // The placement cache: the fields the local matrix was made from (compared bit for bit, so
    // -0 and NaN make what they made before), the local matrix, and the world matrix with the
    // clock's time when it was made.
    struct Placement {
        float pos[3], rotation, scale[3];
    };
    mutable Placement madeFrom_{};
    mutable bool localMade_ = false;
    mutable uint64_t localChange_ = 0;
    mutable uint64_t worldMade_ = 0;
    mutable Affine local_;
    mutable Affine world_;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Object>> children_;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool active_ = true;
    bool destroyPending_ = false;
    std::shared_ptr<int> life_;
};

} // namespace tess
