/*
 * Holds the camera side of the scene: conversion between screen and world, picking of box
 * colliders under a screen point, and texture sampling with two simple shaders. Picking goes from
 * the main camera through ScreenToWorld into each box's local space, and the hits come back sorted
 * by depth. Cameras join a live list in Awake and leave it when destroyed, which lets the main
 * camera be found without walking the scenes.
 */
#include "platform/Render.h"

#include "platform/LiveList.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/RenderTarget.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Texture.h"

namespace tess {
namespace {

// Where a camera looks from, and how many target pixels one world unit covers.
struct View {
    Vec3 centre;
    float pixelsPerUnit = 1;
    float halfW = 0, halfH = 0; // target pixels
};

View ViewOf(const Camera& cam) {
    View v;
    if (const Object* o = cam.object()) v.centre = o->WorldPosition();
    const float h = static_cast<float>(cam.PixelHeight());
    // orthographicSize is half the view's height in world units: 1080 pixels at size 5 give 108
    // pixels per unit. Size 0 falls back to 1 to avoid dividing by zero.
    v.pixelsPerUnit = cam.orthographicSize != 0 ? h / (2 * cam.orthographicSize) : 1;
    v.halfW = static_cast<float>(cam.PixelWidth()) * 0.5f;
    v.halfH = h * 0.5f;
    return v;
}

} // namespace

void QuadRenderer::Fields(FieldVisitor& v) {
    v.Field("material", material);
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("orthographicSize", orthographicSize);
    // The mask passes through a signed copy and is written back, so a visitor that changes the
    // field takes effect.
    int32_t mask = static_cast<int32_t>(layerMask);
    v.Field("layerMask", mask);
    layerMask = static_cast<unsigned>(mask);
    v.Field("isMain", isMain);
    Texture* t = target;
    v.Field("target", t);
    // Assigned only if the visitor put in another texture; one that is not a RenderTarget leaves
    // target null.
    if (t != target) target = dynamic_cast<RenderTarget*>(t);
    v.Record("background", true, [this](FieldVisitor& f) {
        f.Field("r", background.r);
        f.Field("g", background.g);
        f.Field("b", background.b);
        f.Field("a", background.a);
    });
    v.Field("clearTarget", clearTarget);
}

void BoxCollider::Fields(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("size", size);
    v.Field("center", center);
}

void Camera::Awake() {
    LiveList<Camera>::Join(this);
}

Camera::~Camera() {
    LiveList<Camera>::Leave(this);
}

bool Camera::Drawing() const {
    const Object* o = object();
    return enabled && o && Engine::IsLoaded(o->scene()) && o->activeInHierarchy();
}

Camera* Camera::main() {
    // Nearly always one main camera: found among the live cameras without a walk. With several,
    // the walk decides which comes first.
    Camera* only = nullptr;
    int count = 0;
    for (Camera* c : LiveList<Camera>::All())
        if (c->isMain && c->Drawing()) only = c, ++count;
    if (count <= 1) return only;
    // Scenes, then roots, then depth first decide the winner. The collection skips inactive
    // objects, so only the camera's own flags are tested here.
    for (Scene* scene : Engine::Scenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            for (Camera* cam : scene->Root(i)->GetComponentsInChildren<Camera>())
                if (cam->enabled && cam->isMain) return cam;
    return nullptr;
}

int Camera::PixelWidth() const {
    return target ? target->width() : Screen::width;
}

int Camera::PixelHeight() const {
    return target ? target->height() : Screen::height;
}

// The inverse of WorldToScreen; the camera's rotation plays no part. At 1920x1080 and size 5,
// screen x 1068 is 108 pixels right of the middle, so one unit right of the camera. screen.z is a
// depth counted from the camera.
Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const View v = ViewOf(*this);
    return {v.centre.x + (screen.x - v.halfW) / v.pixelsPerUnit,
            v.centre.y + (screen.y - v.halfH) / v.pixelsPerUnit, v.centre.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const View v = ViewOf(*this);
    return {(world.x - v.centre.x) * v.pixelsPerUnit + v.halfW,
            (world.y - v.centre.y) * v.pixelsPerUnit + v.halfH, world.z - v.centre.z};
}

std::vector<RaycastHit> RaycastAll(Vec3 screenPoint) {
    std::vector<RaycastHit> hits;
    const Camera* cam = Camera::main();
    if (!cam) return hits;
    const Vec3 p = cam->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
    // With a screen z of 0, p.z is the camera's own depth.
    const float camZ = p.z;
    for (Scene* scene : Engine::Scenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            for (BoxCollider* box : scene->Root(i)->GetComponentsInChildren<BoxCollider>()) {
                const Object* o = box->object();
                if (!box->enabled || o->layer == Layers::IgnoreRaycast) continue;
                const Affine m = o->WorldMatrix();
                // The view runs straight along z, so picking is a flat test of one point. Taking
                // the point into the box's local space lets rotated and scaled boxes be tested as
                // upright ones.
                const Vec3 local = m.Inverse().Apply({p.x, p.y, 0});
                // A negative size covers the same area as its positive counterpart.
                const float hx = std::abs(box->size.x) * 0.5f, hy = std::abs(box->size.y) * 0.5f;
                const float dx = local.x - box->center.x, dy = local.y - box->center.y;
                if (dx < -hx || dx > hx || dy < -hy || dy > hy) continue;
                // The distance is the object's world z less the camera's, without the box centre's
                // z; lower z sorts first.
                hits.push_back(RaycastHit{box, m.tz - camZ});
            }
    // Stable: of two colliders at one depth the first found stays first, as Raycast takes it.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> Raycast(Vec3 screenPoint) {
    std::vector<RaycastHit> hits = RaycastAll(screenPoint);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

Color SampleWrap(const Texture* t, Vec2 uv) {
    // White leaves a colour it is multiplied with unchanged, so an untextured material shows its
    // plain tint.
    if (!t) return {1, 1, 1, 1};
    auto wrap = [](float c, int n) {
        const float f = std::floor(c * static_cast<float>(n));
        if (!(f > -1e9f && f < 1e9f)) return 0; // NaN or far out: no integer to wrap
        // The remainder keeps the sign of f, hence the correction below. For c = -0.25 and n = 8,
        // f is -2, the remainder is -2 and the texel is 6.
        int i = static_cast<int>(f) % n;
        return i < 0 ? i + n : i;
    };
    return Color::FromArgb(t->GetPixel(wrap(uv.x, t->width()), wrap(uv.y, t->height())));
}

Color SampleSlot(const Material& m, const char* slot, Vec2 uv) {
    const TextureSlot* s = m.Slot(slot);
    if (!s) return SampleWrap(nullptr, uv);
    // Scale applies before offset: uv 0.5 with scale 2 and offset 0.5 becomes 1.5, which wraps to
    // the middle of the texture.
    return SampleWrap(s->texture,
                      {uv.x * s->scale.x + s->offset.x, uv.y * s->scale.y + s->offset.y});
}

const Shader* PlainTexturedShader() {
    // Built on the first call and kept for the rest of the run, so callers receive the same
    // pointer each time and must not delete it.
    static const Shader shader{
        "PlainTextured",
        [](const Material& m, Vec2 uv) {
            const Color t = SampleSlot(m, "_MainTex", uv);
            return Color{t.r * m.color.r, t.g * m.color.g, t.b * m.color.b, t.a * m.color.a};
        },
        true};
    return &shader;
}

const Shader* SolidColorShader() {
    static const Shader shader{"SolidColor", [](const Material& m, Vec2) { return m.color; },
                               false};
    return &shader;
}

} // namespace tess
