#pragma once

namespace tess {

class Object;
class Solvable;

// The board of the game in play, as the screens over it see it: the one board object under the
// game controller's scene root that is not on its way out.
class PlayingBoard {
  public:
    static Object* Find();
    // The board's play component (none for a board without one).
    static Solvable* PlayOf(Object* board);
    // Whether it is finished; a board without a play component never is.
    static bool Finished(Object* board);
};

} // namespace tess
