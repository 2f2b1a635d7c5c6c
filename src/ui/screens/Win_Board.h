#pragma once
#include "platform/Component.h"

namespace tess {

// The overlay over a running board; everything it shows is in its template.
class Win_Board : public ComponentOf<Win_Board> {
  public:
    static constexpr const char* kTypeName = "Win_Board";

    void Start() override;
};

} // namespace tess
