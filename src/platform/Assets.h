#pragma once
#include <string>

namespace tess {

class Texture;

// Where the game's assets live: --assets, then $TESSERA_ASSETS, then beside the program
// (../share/tessera/assets), then the source tree.
class Assets {
  public:
    static void SetDir(const std::string& dir);
    static const std::string& Dir();
    static std::string Path(const std::string& relative);
    // The player's own folder: saves, settings and added pictures. --data, else
    // $XDG_DATA_HOME/tessera, else ~/.local/share/tessera. It is not created here.
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();
    // The default data folder from the environment; empty when neither variable is set.
    static std::string DefaultDataDir();
    // Picture loaders are provided by the backend. A file that is missing, empty, truncated or not
    // an image gives one log line naming it and nullptr. The name is the file name without
    // extension. The caller owns the result.
    using PictureLoader = Texture* (*)(const std::string& path);
    static void SetPictureLoader(PictureLoader loader);
    static Texture* LoadPicture(const std::string& path);
};

} // namespace tess
