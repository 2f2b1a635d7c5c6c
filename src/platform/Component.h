#pragma once
#include <memory>
#include <string>
#include <string_view>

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

// Gives a component class its type name and its copy for cloning. Base is Component or a
// component class that several classes share.
template <class Derived, class Base = Component> class ComponentOf : public Base {
  public:
    const char* TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace tess
