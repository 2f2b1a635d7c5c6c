#pragma once
#include "platform/Component.h"

namespace tess {

// Empty marker on the root object of every board template, through which a game kind refers to
// its board.
class Board : public ComponentOf<Board> {
  public:
    static constexpr const char* kTypeName = "Board";
};

} // namespace tess
