#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
        Entry(textures_, n).texture = t;
        Touch();
    }
    Texture* GetTexture(const std::string& n) const;
    void SetTextureScale(const std::string& n, Vec2 s) {
        Entry(textures_, n).scale = s;
        Touch();
    }
    void SetTextureOffset(const std::string& n, Vec2 o) {
        Entry(textures_, n).offset = o;
        Touch();
    }
    const TextureSlot* Slot(const std::string& n) const;
    // Slot("_MainTex"), a copy kept in the material itself until the next change: every quad on
    // screen asks for it every frame, and the table lies elsewhere in memory.
    const TextureSlot* MainSlot() const {
        if (mainFor_ != stamp_) {
            const TextureSlot* slot = Find(textures_, "_MainTex");
            hasMain_ = slot != nullptr;
            main_ = slot ? *slot : TextureSlot{};
            mainFor_ = stamp_;
        }
        return hasMain_ ? &main_ : nullptr;
    }
    void SetFloat(const std::string& n, float v) {
        Entry(floats_, n) = v;
        Touch();
    }
    float GetFloat(const std::string& n, float fallback = 0) const;

    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    // Name and value, in the order of the names. A handful each, so a copy of a material is two
    // allocations, not one per parameter, and a look-up a short scan.
    template <class V> using Table = std::vector<std::pair<std::string, V>>;
    const Table<TextureSlot>& Textures() const { return textures_; }
    const Table<float>& Floats() const { return floats_; }

    static int LiveCount();

    // A value no other material and no earlier state of this one ever had: it changes with every
    // change of the named textures and floats, so shaders can key per-material caches on it.
    uint64_t Stamp() const { return stamp_; }

  private:
    static uint64_t NextStamp();
    void Touch() { stamp_ = NextStamp(); }

    // The value under name n, made (default) in its sorted place when there is none.
    template <class V> static V& Entry(Table<V>& table, std::string_view n) {
        auto it = table.begin();
        while (it != table.end() && std::string_view(it->first) < n)
            ++it;
        if (it == table.end() || it->first != n) {
            // A piece's drawing sets five textures and four floats one after the other: room for
            // them at once instead of a growth per name.
            if (table.capacity() == 0) {
                const auto at = it - table.begin();
                table.reserve(kTableRoom);
                it = table.begin() + at;
            }
            it = table.emplace(it, std::string(n), V{});
        }
        return it->second;
    }
    static constexpr size_t kTableRoom = 8;
    template <class V> static const V* Find(const Table<V>& table, std::string_view n) {
        for (const auto& e : table)
            if (e.first == n) return &e.second;
        return nullptr;
    }

    uint64_t stamp_ = NextStamp();
    mutable uint64_t mainFor_ = 0; // the stamp main_ was copied at
    mutable bool hasMain_ = false;
    mutable TextureSlot main_;
    Table<TextureSlot> textures_;
    Table<float> floats_;
};

} // namespace tess
