/*
 * Binds a handle to an object or component by keeping a raw pointer beside a weak reference to the
 * target's life token; the pointer is followed only after Alive has checked that token.
 */
#include "platform/Ref.h"

#include "platform/Component.h"
#include "platform/Object.h"

namespace tess {

Object* RefBase::TargetObject() const {
    if (!Alive()) return nullptr;
    return object_ ? object_ : component_->object();
}

void RefBase::ResetToObject(Object* o) {
    component_ = nullptr;
    object_ = o;
    life_ = o ? std::weak_ptr<int>(o->Life()) : std::weak_ptr<int>();
}

void RefBase::ResetToComponent(Component* c) {
    object_ = nullptr;
    component_ = c;
    life_ = c ? std::weak_ptr<int>(c->Life()) : std::weak_ptr<int>();
}

std::string RefBase::ToString() const {
    if (!Alive()) return "null";
    if (object_) return object_->name;
    return component_->ToString();
}

} // namespace tess
