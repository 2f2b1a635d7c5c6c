#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/Ref.h"

namespace tess {

class Texture;

using Callback = std::function<void()>; // an empty function is an absent callback
using CallbackList = std::shared_ptr<std::vector<Callback>>;

// One entry of an argument array: a small loosely typed value.
using Value = std::variant<std::monostate, int32_t, float, Texture*, Ref<Component>, CallbackList>;
using Args = std::vector<Value>;

// Thrown by a receiver that finds an entry of the wrong kind: that is the handler failing.
class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline const Value& ArgAt(const Args& args, size_t i) {
    if (i >= args.size()) throw ArgumentError("argument " + std::to_string(i) + " missing");
    return args[i];
}

template <class T> T ArgAs(const Args& args, size_t i) {
    const Value& v = ArgAt(args, i);
    if (const T* p = std::get_if<T>(&v)) return *p;
    throw ArgumentError("argument " + std::to_string(i) + " has the wrong kind");
}

// A component entry that must be of type C (a game kind, say).
template <class C> C* ArgComponent(const Args& args, size_t i) {
    Ref<Component> r = ArgAs<Ref<Component>>(args, i);
    C* c = dynamic_cast<C*>(r.Get());
    if (!c) throw ArgumentError("argument " + std::to_string(i) + " is not the expected component");
    return c;
}

} // namespace tess
