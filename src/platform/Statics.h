#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Fields.h"

namespace tess {

// Game-wide static state, listed for the scene dump under "statics".
class Statics {
  public:
    using Writer = std::function<void(FieldVisitor&)>;
    static void Register(const std::string& owner, Writer w);
    static const std::vector<std::pair<std::string, Writer>>& All();
};

} // namespace tess
