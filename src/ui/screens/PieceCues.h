#pragma once
#include <map>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace tess {

class CellGroup;

// Tells the player that a drop did something: a group that snaps into place or joins a
// neighbour swells a little and glows warm for a moment, with a short sound.
class PieceCues : public ComponentOf<PieceCues> {
  public:
    static constexpr const char* kTypeName = "PieceCues";

    float duration = 0.35f; // seconds of one pulse
    float swell = 0.06f;    // how much bigger a piece grows at the pulse's height

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Pulses every piece of group (none: only the sound) and plays sound.
    void Cue(CellGroup* group, const char* sound);
    // Pieces that are pulsing now.
    size_t Pulsing() const { return pulses_.size(); }

    void Fields(FieldVisitor& v) override;

  private:
    struct Pulse {
        Ref<Object> mesh;
        Vec3 baseScale;
        Color baseColor;
        float t = 0;
    };
    void Apply(Pulse& p, float bump);
    // Keyed by the mesh object, so a piece cued again mid-pulse starts over from its true pose.
    std::map<const Object*, Pulse> pulses_;
};

} // namespace tess
