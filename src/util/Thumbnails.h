#pragma once
#include <string>

namespace tess {

class Texture;

// The menus show pictures as thumbnails: small copies made once and kept in the data folder
// (thumbs/), so that a menu reads a few small files instead of decoding whole pictures, and a
// picture is decoded whole only when a game needs it. A kept thumbnail names its picture's file,
// size and modification time; when the file changes it is made again.
class Thumbnails {
  public:
    // The largest thumbnail: a main-menu card at 1280 x 720 shows about this much.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // The thumbnail of a picture file's picture (of its aspect, within kWidth x kHeight, named as
    // the picture), made on its first use or by Prefetch and kept for the run; a picture that is
    // no file's (made in code, or a dropped one until the next start) is its own thumbnail.
    // nullptr for nullptr.
    static Texture* Of(Texture* picture);
    // A thumbnail of the same kind that the caller owns and drops when it is not shown (a page of
    // the player's own pictures, who may have thousands); nullptr for a picture that is no file's.
    static Texture* New(const Texture* picture);
    // Where thumbnails are kept: the data folder's thumbs/, "" without a data folder (they are
    // then made afresh in every run).
    static std::string Folder();
    // Names the file a picture is decoded from (the picture loader does, for every picture file).
    static void Register(const Texture* picture, const std::string& path);
    // Forgets the thumbnails of this run, as a new run starts without them (tests; nothing may
    // still show one).
    static void ForgetForTests();
};

} // namespace tess
