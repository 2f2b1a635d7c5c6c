#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace tess {

// Scene-building helpers used everywhere: clone a template under a parent with a clean local
// placement, and clear a node of its children. No state; all static.
class Lib : public ComponentOf<Lib> {
  public:
    static constexpr const char* kTypeName = "Lib";

    // Clone under parent at zero position, identity rotation, unit scale; a UI rectangle's
    // anchored position is zeroed too. Keeps the template's active flag. obj none fails.
    static Object* AddObject(Object* obj, Object* parent);

    // Typed: clone the template's object; with active true the clone is activated, otherwise it
    // keeps the template's flag. A none obj makes a fresh object with a new T and clones that.
    template <class T> static T* AddObject(T* obj, Object* parent, bool active = false) {
        if (!obj) {
            Object* fresh = Object::Create(T::kTypeName);
            obj = fresh->AddComponent<T>();
        }
        return AddObject<T>(obj->object(), parent, active);
    }
    template <class T> static T* AddObject(Object* obj, Object* parent, bool active) {
        Object* clone = CloneUnder(obj, parent);
        if (active) clone->SetActive(true);
        return clone->GetComponent<T>();
    }

    // Deactivates every direct child of root and schedules it for destruction (end of frame).
    static void RemoveObjects(Object* root);
    static void SetLayer(Object* obj, int32_t layer, bool includeChildren);
    // Lenient: blanks around, optional sign, decimal digits, 32-bit range; anything else gives 0.
    static int32_t ConvertToInt(const std::optional<std::string>& value);
    static std::vector<std::string> ParseStr(const std::optional<std::string>& data,
                                             const std::optional<std::string>& split);

  private:
    static Object* CloneUnder(Object* obj, Object* parent);
};

} // namespace tess
