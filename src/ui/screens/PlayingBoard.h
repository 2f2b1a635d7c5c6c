#pragma once

namespace tess {

class Object;
class Solvable;
struct Rect;

// The board of the game in play, as the screens over it see it: the one board object under the
// game controller's scene root that is not on its way out.
class PlayingBoard {
  public:
    static Object* Find();
    // The board's play component (none for a board without one).
    static Solvable* PlayOf(Object* board);
    // Whether it is finished; a board without a play component never is.
    static bool Finished(Object* board);
    // Where the board's whole picture (its "PictOver" plane) lies, in the window root's canvas
    // units from the root's centre, y up; false when the board has no such plane or there is
    // no main camera.
    static bool PictureOnCanvas(Object* board, Rect& out);
};

} // namespace tess
