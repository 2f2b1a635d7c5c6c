#pragma once
#include <functional>

#include "platform/Math.h"
#include "platform/Renderer.h"

namespace tess {

class FieldVisitor;
class ImageWidget;
class Label;
class Object;
class RectNode;

// The canvas tree as the widgets see it. A node's frame has its origin at the node's pivot, x to
// the right and y up, in canvas units; `toCanvas` maps it to the canvas frame, whose origin is the
// screen's centre, in pixels, y up.
namespace uitree {

struct NodeFrame {
    Affine toCanvas;
    Rect rect; // the node's rectangle in its own frame
};

// What the walk knows about a node on an active path.
struct NodeState {
    NodeFrame frame;
    float opacity = 1;        // product of the faders from the canvas down
    bool interactable = true; // every fader on the way takes input
};

NodeFrame ScreenFrame();
// Places a rectangle node in its parent's frame and keeps the object's local position on its
// pivot, so the scene dump's positions mean something.
NodeFrame Place(RectNode& node, const NodeFrame& parent);
// The frame of any object, walking up to its canvas (or the screen when there is none).
NodeFrame FrameOf(const Object* obj);

Vec2 ToScreen(const Affine& toCanvas, float x, float y);
// Bounding box on the screen, top-left origin, y down.
Rect ScreenBounds(const NodeFrame& f);
Rect ScreenBounds(const Affine& toCanvas, const Rect& local);
// How many screen pixels one canvas unit of the node's frame covers (vertically).
float PixelScale(const Affine& toCanvas);

// Every node of every active canvas of the loaded scenes, in drawing order (parent before its
// children, earlier siblings first). Inactive subtrees are skipped.
void WalkCanvases(const std::function<void(Object&, const NodeState&)>& visit);

// A quad of a local rectangle through the node's frame; uv is the texture's region (v up).
void AddQuad(DrawList& out, const Affine& toCanvas, const Rect& local, Color color,
             const Texture* texture = nullptr, Rect uv = {0, 0, 1, 1});
// A quad given directly in screen pixels (top-left origin, y down).
void AddScreenQuad(DrawList& out, const Rect& screen, Color color, const Texture* texture = nullptr,
                   Rect uv = {0, 0, 1, 1});

// Widget drawing; a pressed button draws its image darker.
void DrawImage(DrawList& out, const ImageWidget& image, const NodeState& state, bool pressed);
void DrawLabel(DrawList& out, Label& label, const NodeState& state);

// A colour in the scene dump: a record of its four channels.
void ColorField(FieldVisitor& v, const char* name, Color& c);

} // namespace uitree
} // namespace tess
