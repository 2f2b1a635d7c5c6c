#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Fields.h"
#include "platform/Task.h"
#include "platform/Value.h"

namespace tess {

class Object;

// Base of every component. Steps, in the engine's order: Awake (when created or cloned while
// active, else at first activation), Start (before its first frame), Update, LateUpdate,
// OnDestroy.
class Component {
  public:
    Component();
    Component(const Component& other); // a copy is a new component, not yet attached
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object* object() const { return object_; }
    bool enabled = true;

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual void Fields(FieldVisitor&) {}

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // Message delivery by operation name; return true when this component has the operation.
    // args is null for a message without argument.
    virtual bool OnMessage(std::string_view /*op*/, const Args* /*args*/) { return false; }

    // Whether the class has a first-frame, per-frame or after-frame step of its own: the frame
    // visits only components that do.
    virtual bool HasFrameSteps() const { return true; }
    // Whether this is a component of the class that key names, or of one derived from it. Classes
    // made with ComponentOf have a key (their TypeKey), much cheaper to test than a cast.
    virtual bool IsA(const void* key) const {
        (void)key;
        return false;
    }

    // Starts a timed task on this component; on an inactive object it only logs.
    void StartTask(Task task);

    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }
    const std::shared_ptr<int>& Life() const { return life_; }
    std::string ToString() const;

  private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    std::shared_ptr<int> life_;
    bool awoken_ = false;
    bool started_ = false;
};

namespace detail {
// Whether D declares (or takes from a class between it and Component) its own step; a step that
// cannot be named from outside the class counts as its own.
template <class D> constexpr bool OwnStart() {
    if constexpr (requires { &D::Start; })
        return !std::is_same_v<decltype(&D::Start), void (Component::*)()>;
    else
        return true;
}
template <class D> constexpr bool OwnUpdate() {
    if constexpr (requires { &D::Update; })
        return !std::is_same_v<decltype(&D::Update), void (Component::*)()>;
    else
        return true;
}
template <class D> constexpr bool OwnLateUpdate() {
    if constexpr (requires { &D::LateUpdate; })
        return !std::is_same_v<decltype(&D::LateUpdate), void (Component::*)()>;
    else
        return true;
}
} // namespace detail

// Gives a component class its type name, its copy for cloning and its type key. Base is
// Component or a component class that several classes share.
template <class Derived, class Base = Component> class ComponentOf : public Base {
  public:
    // The class that TypeKey names: a class derived from Derived without ComponentOf of its own
    // shares Derived's key, so only Derived itself may be tested by key.
    using KeyedType = Derived;
    static const void* TypeKey() { return &typeKey_; }

    const char* TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool IsA(const void* key) const override { return key == &typeKey_ || Base::IsA(key); }
    bool HasFrameSteps() const override {
        return detail::OwnStart<Derived>() || detail::OwnUpdate<Derived>() ||
               detail::OwnLateUpdate<Derived>();
    }

  private:
    static inline const char typeKey_ = 0;
};

// c as a T, or nullptr: by key where T has one of its own, else by cast.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (requires { typename T::KeyedType; }) {
        if constexpr (std::is_same_v<typename T::KeyedType, T>)
            return c->IsA(T::TypeKey()) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}

} // namespace tess
