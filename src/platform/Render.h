#pragma once
#include <optional>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/Math.h"

namespace tess {

class RenderTarget;

// Draws a unit quad (-0.5..0.5 in x and y of its object's space, uv 0..1, v up) with a material.
// The material is not owned: whoever made it releases it.
class QuadRenderer : public ComponentOf<QuadRenderer> {
  public:
    static constexpr const char* kTypeName = "QuadRenderer";
    Material* material = nullptr;
    void Fields(FieldVisitor& v) override;
};

// An orthographic camera looking along +z from its object's position; a smaller z lies in front.
class Camera : public ComponentOf<Camera> {
  public:
    static constexpr const char* kTypeName = "Camera";
    float orthographicSize = 5; // half the view height in world units
    unsigned layerMask = Layers::Everything;
    bool isMain = false;            // the camera that draws to the screen
    RenderTarget* target = nullptr; // none: the screen (not owned)
    Color background{0, 0, 0, 0};
    bool clearTarget = true;
    // How many times the off-screen pass has drawn it (not saved or shown).
    uint64_t drawCount = 0;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    ~Camera() override;

    // Whether it may draw now: enabled, on an active object of a loaded scene.
    bool Drawing() const;
    // The first enabled main camera of the loaded scenes, or none.
    static Camera* main();
    // Size of what it draws into, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return float(PixelWidth()) / float(PixelHeight()); }
    // Screen pixels (origin bottom-left, y up) to world x, y (z of the camera) and back.
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;
};

// A box collider over the unit quad of its object (size and centre in the object's space).
class BoxCollider : public ComponentOf<BoxCollider> {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    Vec2 size{1, 1};
    Vec2 center{0, 0};
    void Fields(FieldVisitor& v) override;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
};

// A ray from the main camera through a screen point (pixels, origin bottom-left): the nearest
// enabled collider on an active object, skipping the layer that rays ignore.
std::optional<RaycastHit> Raycast(Vec3 screenPoint);
// Every collider that ray passes through, nearest first.
std::vector<RaycastHit> RaycastAll(Vec3 screenPoint);

// Shaders every renderer knows: plain textured with transparency ("_MainTex" with scale and
// offset, times the material colour) and a plain colour.
const Shader* PlainTexturedShader();
const Shader* SolidColorShader();

// Samples a texture at uv with wrap-around addressing (nearest texel). No texture: white.
Color SampleWrap(const Texture* t, Vec2 uv);
// Samples a material's texture slot with its scale and offset applied, wrapped.
Color SampleSlot(const Material& m, const char* slot, Vec2 uv);

} // namespace tess
