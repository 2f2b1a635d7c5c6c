#pragma once

namespace tess::content {

// Takes up the files dropped onto the window each frame, in any scene: each is added to the
// player's own pictures (OwnPictures::Add), the bus tells the catalogue and the open game menus
// (PictureAdded), and a notice on screen says what happened.
class PictureDrops {
  public:
    static void Install();
    static void TakeUp();
};

} // namespace tess::content
