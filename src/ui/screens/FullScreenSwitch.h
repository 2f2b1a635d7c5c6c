#pragma once
#include "platform/Component.h"

namespace tess {

// The full-screen button's target: the main menu and the pause window carry one in a corner.
class FullScreenSwitch : public ComponentOf<FullScreenSwitch> {
  public:
    static constexpr const char* kTypeName = "FullScreenSwitch";

    bool OnMessage(std::string_view op, const Args* args) override;
};

} // namespace tess
