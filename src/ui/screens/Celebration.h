#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace tess {

// A short burst of confetti over the finished picture, with the closing chime. It lives on a
// node of the board overlay that stretches over the window root; positions are canvas units
// from that node's centre.
class Celebration : public ComponentOf<Celebration> {
  public:
    static constexpr const char* kTypeName = "Celebration";

    int32_t pieces = 48;
    float life = 1.6f; // seconds until the last flake is gone

    // Throws the confetti up from the area (canvas units, centred on this node) and plays "win".
    void Burst(Rect area);
    bool Running() const { return !flakes_.empty(); }

    void Update() override;
    void Fields(FieldVisitor& v) override;

  private:
    struct Flake {
        Ref<Object> node;
        Vec2 pos, vel;
        float age = 0, life = 1;
    };
    std::vector<Flake> flakes_;
    uint32_t seed_ = 0x9e3779b9u; // its own sequence: the game's shared generator stays untouched
};

} // namespace tess
