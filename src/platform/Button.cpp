/*
 * Delivers a button's click as a named message to a component found by its type name on the
 * button's object or the nearest ancestor that has one. Failures to find the target or the
 * operation are logged, not raised.
 */
#include <string_view>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace tess {

void Button::Invoke() {
    Object* self = object();
    if (!self) return;
    Component* target = nullptr;
    for (Object* o = self; o && !target; o = o->parent()) {
        for (auto& c : o->Components()) {
            // The name must match exactly, so a component of a derived class with its own type
            // name is not found. The search stops at the first match, even if that component lacks
            // the operation.
            if (targetType == c->TypeName()) {
                target = c.get();
                break;
            }
        }
    }
    if (!target) {
        Log::Write("Button '" + self->name + "': no component " + targetType + " for " + operation);
        return;
    }
    Args args;
    if (hasValue) args.emplace_back(value);
    bool taken = true; // stays true when the handler throws: Guard reports that instead
    Engine::Guard(self, "button handler",
                  [&] { taken = target->OnMessage(operation, hasValue ? &args : nullptr); });
    if (!taken) {
        Log::Write("Button '" + self->name + "': " + targetType + " has no operation " + operation);
    }
}

void Button::Fields(FieldVisitor& v) {
    v.Field("targetType", targetType);
    // The dump names the bound call as a whole, "Type.Operation".
    std::string bound = targetType + "." + operation;
    v.Field("operation", bound);
    if (hasValue)
        v.Field("value", value);
    else
        v.Record("value", false, [](FieldVisitor&) {});
    v.Field("hasValue", hasValue);
    v.Field("interactable", interactable);
    v.Field("pressed", pressed);
}

} // namespace tess
