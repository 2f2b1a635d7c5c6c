#pragma once
#include "platform/Component.h"

namespace tess {

// Empty marker on the root object of every board template, through which a game kind refers to
// its board.
class Board : public ComponentOf<Board> {
  public:
    static constexpr const char* kTypeName = "Board";

    // While true (the pause window is open) no board takes input, moves a piece or advances a
    // glide; the clock stops with it.
    static inline bool paused = false;
};

} // namespace tess
