#pragma once
#include <functional>
#include <string>

namespace tess {

class Texture;

// What the screens may ask of the player's own pictures; the content installs the answers (it
// owns the pictures folder), so a screen never reaches into it.
struct PictureShelf {
    // The Add control: the desktop's own file dialog, else a field to type a path in.
    static inline std::function<void()> add;
    // A path the player typed or chose: checked and kept as a dropped file is.
    static inline std::function<void(const std::string&)> addPath;
    // A tap in remove mode: asks, then removes the picture with its saves and records.
    static inline std::function<void(Texture*)> askRemove;
};

} // namespace tess
