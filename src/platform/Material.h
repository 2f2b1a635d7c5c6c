#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/Color.h"
#include "platform/Math.h"

namespace tess {

class Texture;
class Material;

// A named texture of a material, with the scale and offset applied to texture coordinates.
struct TextureSlot {
    Texture* texture = nullptr;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
};

// A software fragment program: the colour of a quad at texture coordinate uv (0..1 across the
// quad, v up), from the material's named textures and floats. Colours are straight alpha.
struct Shader {
    std::string name;
    std::function<Color(const Material&, Vec2 uv)> fragment;
    // Plain textured shaders can also be drawn through the accelerated renderer.
    bool plainTextured = false;
};

// A material: a shader with named textures and float parameters. Copies are independent.
class Material {
  public:
    explicit Material(const Shader* shader = nullptr, std::string name = "");
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material();

    const Shader* shader;
    std::string name;
    Color color{1, 1, 1, 1}; // tint multiplied into the plain shaders

    void SetTexture(const std::string& n, Texture* t) {
        textures_[n].texture = t;
        Touch();
    }
    Texture* GetTexture(const std::string& n) const;
    void SetTextureScale(const std::string& n, Vec2 s) {
        textures_[n].scale = s;
        Touch();
    }
    void SetTextureOffset(const std::string& n, Vec2 o) {
        textures_[n].offset = o;
        Touch();
    }
    const TextureSlot* Slot(const std::string& n) const;
    void SetFloat(const std::string& n, float v) {
        floats_[n] = v;
        Touch();
    }
    float GetFloat(const std::string& n, float fallback = 0) const;

    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    const std::map<std::string, TextureSlot>& Textures() const { return textures_; }
    const std::map<std::string, float>& Floats() const { return floats_; }

    static int LiveCount();

    // A value no other material and no earlier state of this one ever had: it changes with every
    // change of the named textures and floats, so shaders can key per-material caches on it.
    uint64_t Stamp() const { return stamp_; }

  private:
    static uint64_t NextStamp();
    void Touch() { stamp_ = NextStamp(); }

    uint64_t stamp_ = NextStamp();
    std::map<std::string, TextureSlot> textures_;
    std::map<std::string, float> floats_;
};

} // namespace tess
