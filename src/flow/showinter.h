#pragma once
#include "platform/Component.h"

namespace tess {

// Sits on the start scene beside the launcher; its one operation is deliberately empty.
class showinter : public ComponentOf<showinter> {
  public:
    static constexpr const char* kTypeName = "showinter";

    void showintr() {}

    bool OnMessage(std::string_view op, const Args*) override {
        if (op != "showintr") return false;
        showintr();
        return true;
    }
};

} // namespace tess
