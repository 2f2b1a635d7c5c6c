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
    float z;
};

// The quads a camera sees, back to front (larger z first, hierarchy order among equals), placed in
// the camera's target pixels (origin bottom-left). The lists are kept from call to call, and a
// list already in order (nothing moved in depth) is not sorted again.
const std::vector<Placed>& Collect(const Camera& cam, int width, int height) {
    static std::vector<Placed> out;
    static std::vector<QuadRenderer*> quads;
    out.clear();
    if (cam.orthographicSize == 0) return out;
    const Vec3 centre = cam.object() ? cam.object()->WorldPosition() : Vec3{};
    const float s = static_cast<float>(height) / (2 * cam.orthographicSize);
    const float halfW = static_cast<float>(width) * 0.5f, halfH = static_cast<float>(height) * 0.5f;
    for (Scene* scene : Engine::Scenes())
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            quads.clear();
            scene->Root(i)->CollectComponentsInChildren(quads);
            for (QuadRenderer* q : quads) {
                const Object* o = q->object();
                if (!q->enabled || !q->material || !q->material->shader) continue;
                if (o->layer < 0 || o->layer > 31 || !(cam.layerMask & Layers::Mask(o->layer)))
                    continue;
                const Affine m = o->WorldMatrix();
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
                out.push_back({q->material, p, m.tz});
            }
        }
    const auto backToFront = [](const Placed& a, const Placed& b) { return a.z > b.z; };
    if (!std::is_sorted(out.begin(), out.end(), backToFront))
        std::stable_sort(out.begin(), out.end(), backToFront);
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
            item.color = p.material->color;
            Vec2 scale{1, 1}, offset{0, 0};
            if (p.material->shader != SolidColorShader())
                if (const TextureSlot* slot = p.material->Slot("_MainTex")) {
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
