/*
 * Gives each component, copies included, its own life token; a copy keeps only enabled and starts
 * unattached, neither awake nor started.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Object.h"

namespace tess {

Component::Component() : life_(std::make_shared<int>(0)) {}
Component::Component(const Component& other)
    : enabled(other.enabled), life_(std::make_shared<int>(0)) {}
Component::~Component() = default;

std::string Component::ToString() const {
    return (object_ ? object_->name : std::string("?")) + " (" + TypeName() + ")";
}

void Component::StartTask(Task task) {
    Engine::StartTaskOn(this, std::move(task));
}

} // namespace tess
