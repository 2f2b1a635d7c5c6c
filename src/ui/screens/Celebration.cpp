/*
 * Throws a set of small coloured nodes up and lets them fall and fade. Burst creates the nodes and
 * gives each a random size, start, speed and lifetime. Update then moves them every frame until
 * their life is over, when the node is destroyed and its entry dropped. A further burst adds to
 * the flakes still flying.
 */
#include "ui/screens/Celebration.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Sound.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace tess {
namespace {

constexpr float kGravity = -620; // canvas units per second squared
const Color kColours[] = {
    Color::FromArgb(0xFFEE7B3A), Color::FromArgb(0xFFF6C945), Color::FromArgb(0xFF5CC8A8),
    Color::FromArgb(0xFF6FA8FF), Color::FromArgb(0xFFF07DB0), Color::FromArgb(0xFFFFFFFF),
};

// The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
float Next(uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

} // namespace

void Celebration::Burst(Rect area) {
    Sound::Play("win");
    for (int32_t i = 0; i < pieces; ++i) {
        Object* node = Object::Create("Flake", object());
        auto* rect = node->AddComponent<RectNode>();
        const float size = 5 + 5 * Next(seed_);
        rect->sizeDelta = {size, size * (0.6f + 0.8f * Next(seed_))};
        auto* img = node->AddComponent<ImageWidget>();
        img->color = kColours[i % std::size(kColours)];
        img->raycastTarget = false;
        Flake f;
        f.node = node;
        f.pos = {area.x + area.width * Next(seed_),
                 area.y + area.height * (0.3f + 0.4f * Next(seed_))};
        const float spread = (Next(seed_) - 0.5f) * 2;
        f.vel = {spread * 260, 260 + 300 * Next(seed_)};
        // With the default life of 1.6 this gives about 0.96 to 1.6 seconds.
        f.life = life * (0.6f + 0.4f * Next(seed_));
        rect->anchoredPosition = {f.pos.x, f.pos.y, 0};
        flakes_.push_back(f);
    }
}

void Celebration::Update() {
    const float dt = Time::deltaTime;
    for (Flake& f : flakes_) {
        f.age += dt;
        f.vel.y += kGravity * dt;
        f.pos = f.pos + f.vel * dt;
        Object* node = f.node.Get();
        if (!node) continue;
        if (auto* rect = node->GetComponent<RectNode>())
            rect->anchoredPosition = {f.pos.x, f.pos.y, 0};
        // Opacity stays full for half the flake's life, then falls evenly: with life 1.6, age 1.2
        // gives 0.5.
        if (auto* img = node->GetComponent<ImageWidget>())
            img->color.a = std::clamp(2 * (1 - f.age / f.life), 0.0f, 1.0f);
    }
    auto done = [](const Flake& f) { return !f.node || f.age >= f.life; };
    // Nodes are destroyed before the erase, which drops the entries that refer to them.
    for (Flake& f : flakes_)
        if (done(f) && f.node) Engine::Destroy(f.node.Get());
    flakes_.erase(std::remove_if(flakes_.begin(), flakes_.end(), done), flakes_.end());
}

void Celebration::Fields(FieldVisitor& v) {
    v.Field("pieces", pieces);
    v.Field("life", life);
    int32_t flying = static_cast<int32_t>(flakes_.size());
    v.Field("flying", flying);
}

} // namespace tess
