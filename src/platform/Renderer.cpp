#include "platform/Renderer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/LiveList.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/RenderTarget.h"
#include "platform/Scene.h"
#include "platform/SoftwareRaster.h"

namespace tess {
namespace {

std::vector<std::function<void(DrawList&)>>& Overlays() {
    static std::vector<std::function<void(DrawList&)>> overlays;
    return overlays;
}

struct Placed {
    const Material* material;
    Affine toPixels;
    // What the screen's list takes from the material, read while the walk has it at hand.
    Color color;
    const TextureSlot* main;
};

// The quads on active objects of the loaded scenes in the order of the hierarchy, whatever their
// own state (enabled, material, layer: fields anyone may set, so they are read at every drawing),
// and the nodes from the roots down to them, parents before children. Walked again only when the
// hierarchy has changed.
struct SceneQuads {
    static constexpr uint32_t kTop = UINT32_MAX;
    uint64_t version = 0;
    std::vector<const Object*> nodes;
    std::vector<uint32_t> parentOf; // a node's parent's place in nodes, or kTop
    std::vector<QuadRenderer*> quads;
    std::vector<uint32_t> nodeOf; // a quad's node's place in nodes, ascending

    void Visit(const Object* o, uint32_t parent) {
        const auto at = static_cast<uint32_t>(nodes.size());
        const size_t quadsBefore = quads.size();
        nodes.push_back(o);
        parentOf.push_back(parent);
        for (auto& c : o->Components())
            if (auto* q = ComponentAs<QuadRenderer>(c.get())) {
                quads.push_back(q);
                nodeOf.push_back(at);
            }
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (const Object* k = o->Child(i); k->activeSelf()) Visit(k, at);
        // A branch with nothing to draw (most of the interface) is not looked at per drawing.
        if (quads.size() == quadsBefore) {
            nodes.pop_back();
            parentOf.pop_back();
        }
    }
};

const SceneQuads& QuadsInScenes() {
    static SceneQuads list;
    if (list.version != Object::HierarchyVersion()) {
        list.nodes.clear();
        list.parentOf.clear();
        list.quads.clear();
        list.nodeOf.clear();
        for (Scene* scene : Engine::Scenes())
            for (size_t i = 0; i < scene->RootCount(); ++i)
                if (const Object* root = scene->Root(i); root->activeInHierarchy())
                    list.Visit(root, SceneQuads::kTop);
        list.version = Object::HierarchyVersion();
    }
    return list;
}

// The order of a list back to front: larger z first, the hierarchy's order among equals (as a
// stable sort leaves them). The last order found is tried first: when only a group moved, or
// nothing, it still holds, and checking it costs one pass instead of a sort.
class DepthOrder {
  public:
    // keys: the quads' places in the hierarchy's list of that version, ascending; z: their
    // depths.
    const std::vector<uint32_t>& Of(uint64_t version, const std::vector<uint32_t>& keys,
                                    const std::vector<float>& z) {
        if (version != version_ || keys != keys_ || !Holds(z)) {
            order_.resize(z.size());
            for (uint32_t i = 0; i < order_.size(); ++i)
                order_[i] = i;
            std::stable_sort(order_.begin(), order_.end(),
                             [&z](uint32_t a, uint32_t b) { return z[a] > z[b]; });
            keys_ = keys;
            version_ = version;
        }
        return order_;
    }

  private:
    bool Holds(const std::vector<float>& z) const {
        if (order_.size() != z.size()) return false;
        for (size_t i = 1; i < order_.size(); ++i) {
            const uint32_t a = order_[i - 1], b = order_[i];
            // What a stable sort by "larger z first" would leave: never a larger z after, and of
            // two that no comparison tells apart, the earlier in the hierarchy first.
            if (z[b] > z[a]) return false;
            if (!(z[a] > z[b]) && b < a) return false;
        }
        return true;
    }
    uint64_t version_ = 0;
    std::vector<uint32_t> keys_;
    std::vector<uint32_t> order_;
};

// The quads a camera sees, back to front (larger z first, hierarchy order among equals), placed in
// the camera's target pixels (origin bottom-left). The lists are kept from call to call.
const std::vector<Placed>& Collect(const Camera& cam, int width, int height) {
    static std::vector<Placed> inHierarchy, out;
    static std::vector<uint32_t> keys;
    static std::vector<float> depths;
    static std::vector<uint64_t> changes;
    static DepthOrder order;
    out.clear();
    if (cam.orthographicSize == 0) return out;
    inHierarchy.clear();
    keys.clear();
    depths.clear();
    const Vec3 centre = cam.object() ? cam.object()->WorldPosition() : Vec3{};
    const float s = static_cast<float>(height) / (2 * cam.orthographicSize);
    const float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    const SceneQuads& list = QuadsInScenes();
    const size_t n = list.quads.size();
    // The nodes, quads and materials lie all over the heap, and every one is looked at: each is
    // asked for some steps before it is read, so the waits for memory overlap instead of adding
    // up (at 2,500 pieces they were most of the drawing's time).
    constexpr size_t kAhead = 16;
    const auto ask = [](const void* p, int lines) {
        for (int i = 0; i < lines; ++i)
            __builtin_prefetch(static_cast<const char*>(p) + 64 * i);
    };
    changes.resize(list.nodes.size());
    size_t k = 0;
    for (size_t i = 0; i < list.nodes.size(); ++i) {
        if (i + kAhead < list.nodes.size()) ask(list.nodes[i + kAhead], 4);
        const uint32_t up = list.parentOf[i];
        changes[i] = list.nodes[i]->PlacementChangeBelow(up == SceneQuads::kTop ? 0 : changes[up]);
        for (; k < n && list.nodeOf[k] == i; ++k) {
            if (k + 2 * kAhead < n) ask(list.quads[k + 2 * kAhead], 1);
            if (k + kAhead < n) ask(list.quads[k + kAhead]->material, 3);
            const QuadRenderer* q = list.quads[k];
            const Object* o = q->object();
            if (!q->enabled || !q->material || !q->material->shader) continue;
            if (o->layer < 0 || o->layer > 31 || !(cam.layerMask & Layers::Mask(o->layer)))
                continue;
            const Affine& m = o->WorldMatrixAt(changes[i]);
            Affine p;
            p.a = s * m.a;
            p.b = s * m.b;
            p.c = s * m.c;
            p.d = s * m.d;
            // Offsets relative to the camera first, so far-away boards keep their precision.
            p.tx = s * (m.tx - centre.x) + halfW;
            p.ty = s * (m.ty - centre.y) + halfH;
            p.sz = m.sz;
            p.tz = m.tz;
            const Material* mat = q->material;
            inHierarchy.push_back({mat, p, mat->color,
                                   mat->shader != SolidColorShader() ? mat->MainSlot() : nullptr});
            keys.push_back(static_cast<uint32_t>(k));
            depths.push_back(m.tz);
        }
    }
    out.reserve(inHierarchy.size());
    for (uint32_t i : order.Of(Object::HierarchyVersion(), keys, depths))
        out.push_back(inHierarchy[i]);
    return out;
}

} // namespace

void Renderer::RenderOffscreen() {
    std::vector<Camera*> cams;
    for (Camera* c : LiveList<Camera>::All())
        if (c->target && c->Drawing()) cams.push_back(c);
    // With more than one, they draw in the order of the scenes' objects. With none there is
    // nothing to look for: every camera on an active object is on the live list.
    if (cams.empty()) return;
    if (cams.size() > 1) cams.clear();
    if (cams.empty())
        for (Scene* scene : Engine::Scenes())
            for (size_t i = 0; i < scene->RootCount(); ++i)
                for (Camera* cam : scene->Root(i)->GetComponentsInChildren<Camera>())
                    if (cam->enabled && cam->target) cams.push_back(cam);
    // A failing fragment program spoils one camera's picture, not the frame.
    for (Camera* cam : cams)
        Engine::Guard(cam->object(), "rendering", [cam] {
            RenderCamera(*cam);
            ++cam->drawCount;
        });
}

void Renderer::RenderCamera(const Camera& cam, Texture* dst) {
    Texture* into = dst ? dst : cam.target;
    if (!into) return;
    if (cam.clearTarget) into->Fill(cam.background.ToArgb());
    std::vector<RasterQuad> quads;
    for (const Placed& p : Collect(cam, into->width(), into->height()))
        quads.push_back({p.toPixels, p.material});
    SoftwareRaster::Draw(*into, quads);
}

void Renderer::BuildScreen(DrawList& out) {
    out.clear();
    if (const Camera* cam = Camera::main()) {
        const int w = cam->PixelWidth(), h = cam->PixelHeight();
        const float fh = static_cast<float>(h);
        static constexpr Vec2 kCorners[4] = {
            {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Placed& p : Collect(*cam, w, h)) {
            DrawItem item;
            item.color = p.color;
            Vec2 scale{1, 1}, offset{0, 0};
            if (const TextureSlot* slot = p.main) {
                item.texture = slot->texture;
                scale = slot->scale;
                offset = slot->offset;
            }
            for (int k = 0; k < 4; ++k) {
                const Vec3 px = p.toPixels.Apply({kCorners[k].x, kCorners[k].y, 0});
                item.pos[k] = {px.x, fh - px.y};
                item.uv[k] = {kUv[k].x * scale.x + offset.x, kUv[k].y * scale.y + offset.y};
            }
            out.push_back(item);
        }
    }
    for (const auto& overlay : Overlays())
        if (overlay) overlay(out);
}

void Renderer::AddOverlay(std::function<void(DrawList&)> overlay) {
    Overlays().push_back(std::move(overlay));
}

} // namespace tess
