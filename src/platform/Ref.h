#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace tess {

class Object;
class Component;

// A handle that tests false once its target is destroyed; never a dangling pointer.
// Holds either an object or a component; the typed Ref<T> below gives access.
class RefBase {
  public:
    RefBase() = default;
    bool IsObject() const { return object_ != nullptr || isObjectRef_; }
    bool Alive() const { return (object_ || component_) && !life_.expired(); }
    Object* RawObject() const { return Alive() ? object_ : nullptr; }
    Component* RawComponent() const { return Alive() ? component_ : nullptr; }
    // The object the handle refers to (the component's object for component handles).
    Object* TargetObject() const;
    void ResetToObject(Object* o);
    void ResetToComponent(Component* c);
    void Clear() {
        object_ = nullptr;
        component_ = nullptr;
        life_.reset();
    }
    // "null" once the target is gone, else a readable name.
    std::string ToString() const;

  protected:
    Object* object_ = nullptr;
    Component* component_ = nullptr;
    std::weak_ptr<int> life_;
    bool isObjectRef_ = false;
};

template <class T> class Ref : public RefBase {
  public:
    Ref() { isObjectRef_ = std::is_same_v<T, Object>; }
    Ref(std::nullptr_t) : Ref() {}
    Ref(T* p) : Ref() { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) : Ref() {
        Reset(o.Get());
    }
    void Reset(T* p) {
        if constexpr (std::is_same_v<T, Object>)
            ResetToObject(p);
        else
            ResetToComponent(p);
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Clear();
        return *this;
    }
    T* Get() const {
        if constexpr (std::is_same_v<T, Object>)
            return RawObject();
        else
            return static_cast<T*>(RawComponent());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Alive(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
};

} // namespace tess
