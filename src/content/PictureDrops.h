#pragma once
#include <string>

namespace tess {
class Texture;
}

namespace tess::content {

// Takes up the files dropped onto the window each frame, in any scene: each is added to the
// player's own pictures (OwnPictures::Add), the bus tells the catalogue and the open game menus
// (PictureAdded), and a notice on screen says what happened.
//
// It also keeps the lists in step with the pictures folder (Rescan, each time a game menu opens)
// and removes a picture the player asked to remove (AskRemove).
class PictureDrops {
  public:
    static void Install();
    static void TakeUp();
    // A path the player dropped, typed or chose: kept, or refused with its reason on screen.
    static void AddFile(const std::string& path);
    // A picture is still being decoded and copied.
    static bool Busy();
    // Takes up the pictures whose work is done (all of them, waiting, when wait is set: a scenario
    // does so after a drop, so its frames stay the same from run to run).
    static void Finish(bool wait);
    // Files added to or removed from the folder since it was last read join or leave the lists.
    static void Rescan();
    // Asks first; then the file, its games under way and its records go, with a notice. A picture
    // that the board in play shows is refused with a notice.
    static void AskRemove(Texture* picture);
};

} // namespace tess::content
