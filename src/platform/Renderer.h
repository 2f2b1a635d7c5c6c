#pragma once
#include <functional>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace tess {

class Texture;
class Camera;

// One textured quad in screen pixels (origin top-left, y down), corners in the order
// bottom-left, bottom-right, top-right, top-left, with texture coordinates (v up) and a tint.
struct DrawItem {
    const Texture* texture = nullptr; // none: a plain colour
    Vec2 pos[4];
    Vec2 uv[4];
    Color color{1, 1, 1, 1};
    bool clip = false;
    Rect clipRect; // screen pixels, top-left origin
};
using DrawList = std::vector<DrawItem>;

class Renderer {
  public:
    // Draws every enabled camera that has a render target into it, in software, rows in parallel.
    static void RenderOffscreen();
    // Software drawing of one camera's view into its target (or into dst when given).
    static void RenderCamera(const Camera& cam, Texture* dst = nullptr);
    // The screen as a draw list: the main camera's quads back to front, then the overlays
    // (the UI canvas, adverts) in the order they were added.
    static void BuildScreen(DrawList& out);
    static void AddOverlay(std::function<void(DrawList&)> overlay);
    // Background colour of the screen.
    static inline Color clearColor{0.08f, 0.09f, 0.12f, 1};
};

} // namespace tess
