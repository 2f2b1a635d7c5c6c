#pragma once
#include <string>
#include <vector>

#include "platform/Assets.h"

namespace tess {
class Texture;
}

namespace tess::content {

// The size every picture is brought to: the boards' scatter bands, offer point and camera are
// laid out for it.
inline constexpr int kPictureWidth = 480;
inline constexpr int kPictureHeight = 360;

// The largest size of the picture's own aspect that fits kPictureWidth x kPictureHeight (at least
// one pixel each way): a portrait photo is fitted, not stretched, and a small one grows.
void FitSize(int width, int height, int& fitWidth, int& fitHeight);

// Loads a picture file at its fitted size: reduced while it is decoded, then brought to the exact
// size by the threaded bilinear scaler. nullptr after one log line when the file is not usable.
Texture* LoadFitted(const std::string& path, const std::string& name,
                    Assets::PictureFault* fault = nullptr);

// The same, but only the header is read now: the picture is decoded at its first use, or on a
// worker thread once Prefetch is asked for. nullptr after one log line when the header is bad.
Texture* LoadFittedLater(const std::string& path, const std::string& name);

// Remembers the file a picture was loaded from, for LoadFiner.
void NoteSource(const Texture& picture, const std::string& path);
// The size of the file the picture was loaded from (false when none is known or it is gone).
bool SourceSize(const Texture& picture, int& width, int& height);
// The asset file of a built-in picture's larger copy ("pictures/large/NAME.jpg", relative to the
// assets folder), which the folder may not hold yet; empty for any other picture.
std::string LargeCopy(const Texture& picture);
// A copy of the picture at width x height (the caller owns it): the built-in picture's larger
// copy when it is there, else its file decoded again when the file has more pixels than the
// picture, else the picture itself scaled up.
Texture* LoadFiner(const Texture& picture, int width, int height);

// The pictures of one game kind ("jigsaw", "logic", "mosaic"), in catalogue order, then the
// player's own pictures (OwnPictures). Each picture is
// known once and kept for the whole run (decoded when first needed): every build of the game scene
// shares them. A picture that cannot be loaded has logged its line once and is left out.
const std::vector<Texture*>& KindPictures(const std::string& kind);

} // namespace tess::content
