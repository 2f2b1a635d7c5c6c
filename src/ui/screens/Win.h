#pragma once
#include "platform/Component.h"

namespace tess {

// A plain window that can close itself from a button.
class Win : public ComponentOf<Win> {
  public:
    static constexpr const char* kTypeName = "Win";

    void Start() override;
    void Close();
    bool OnMessage(std::string_view op, const Args* args) override;
};

} // namespace tess
