#include "platform/Material.h"

#include <atomic>

namespace tess {
namespace {
std::atomic<int> g_live{0};
std::atomic<uint64_t> g_stamp{0};
} // namespace

Material::Material(const Shader* s, std::string n) : shader(s), name(std::move(n)) {
    ++g_live;
}
Material::Material(const Material& o)
    : shader(o.shader), name(o.name), color(o.color), textures_(o.textures_), floats_(o.floats_) {
    ++g_live;
}
Material::~Material() {
    --g_live;
}

Texture* Material::GetTexture(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second.texture;
}

const TextureSlot* Material::Slot(const std::string& n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : &it->second;
}

float Material::GetFloat(const std::string& n, float fallback) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? fallback : it->second;
}

uint64_t Material::NextStamp() {
    return ++g_stamp;
}

int Material::LiveCount() {
    return g_live.load();
}

} // namespace tess
