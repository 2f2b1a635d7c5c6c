#pragma once
#include <string>

namespace tess {

// Tells the player, once per cause, when the game stops being able to keep their progress (a full
// disk, a data folder that cannot be written, another Tessera holding it): a notice on screen at
// the first frame that can show one. The log has its own line from the storage.
class SaveTrouble {
  public:
    static void Install();
    // The notice's text for a cause.
    static std::string Text(const std::string& cause);
};

} // namespace tess
