#pragma once
#include <string>
#include <vector>

namespace tess {
class Texture;
}

namespace tess::content {

// The pictures of one game kind ("jigsaw", "logic", "mosaic"), in catalogue order. Each picture is
// loaded once and kept for the whole run: every build of the game scene shares them. A picture
// that cannot be loaded has logged its line and is left out.
const std::vector<Texture*>& KindPictures(const std::string& kind);

} // namespace tess::content
