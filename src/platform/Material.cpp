/*
 * Counts the live materials, looks up their named values and hands out change stamps; both
 * counters are atomic.
 */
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
// The stamp and the main-slot copy are left out, so the new material gets a stamp of its own.
Material::Material(const Material& o)
    : shader(o.shader), name(o.name), color(o.color), textures_(o.textures_), floats_(o.floats_) {
    ++g_live;
}
Material::~Material() {
    --g_live;
}

Texture* Material::GetTexture(const std::string& n) const {
    const TextureSlot* slot = Find(textures_, n);
    return slot ? slot->texture : nullptr;
}

const TextureSlot* Material::Slot(const std::string& n) const {
    return Find(textures_, n);
}

float Material::GetFloat(const std::string& n, float fallback) const {
    const float* v = Find(floats_, n);
    return v ? *v : fallback;
}

uint64_t Material::NextStamp() {
    // The first stamp is 1, so a mainFor_ of 0 matches none and MainSlot fills its copy on first
    // use.
    return ++g_stamp;
}

int Material::LiveCount() {
    return g_live.load();
}

} // namespace tess
