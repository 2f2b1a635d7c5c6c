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
    // Why a picture was not loaded, for a message to the player (the log line says more).
    enum class PictureFault { None, Missing, Unreadable, NotPicture, Damaged, TooLarge };
    // Picture loaders are provided by the backend. A file that is missing, empty, truncated, not
    // an image or over the size limits gives one log line naming it and nullptr. The name is the
    // file name without extension. The caller owns the result.
    //
    // With a cover size, a picture larger than twice that size on both sides is reduced by a
    // whole factor while it is decoded (each pixel the mean of its block), so the result is the
    // smallest such reduction that still covers it; the full-size decode is released before the
    // call returns.
    struct PictureBackend {
        Texture* (*load)(const std::string& path, int coverWidth, int coverHeight,
                         PictureFault* fault) = nullptr;
        // The size from the file's header, with the same checks as load but no decoding.
        bool (*probe)(const std::string& path, int& width, int& height,
                      PictureFault* fault) = nullptr;
    };
    static void SetPictureLoader(const PictureBackend& backend);
    static bool HasPictureLoader();
    static Texture* LoadPicture(const std::string& path, int coverWidth = 0, int coverHeight = 0,
                                PictureFault* fault = nullptr);
    static bool ProbePicture(const std::string& path, int& width, int& height,
                             PictureFault* fault = nullptr);
};

} // namespace tess
