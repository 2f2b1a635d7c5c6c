/*
 * Answers a snapped piece or joined groups with a sound and a short pulse of the pieces concerned.
 * Cue records each mesh's resting scale and colour in pulses_, and Update advances the pulses and
 * drops the finished ones. Apply works from the recorded pose, not the current one, so changes do
 * not pile up from frame to frame.
 */
#include "ui/screens/PieceCues.h"

#include <cmath>

#include "events/EventDispatcher.h"
#include "pieces/Cell.h"
#include "pieces/CellGroup.h"
#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/Sound.h"
#include "platform/Time.h"

namespace tess {
namespace {

// The group a notice names, or none when it names something else: a cue is never worth failing
// the board's drop over.
CellGroup* GroupOf(const Args& args) {
    if (args.empty()) return nullptr;
    const auto* ref = std::get_if<Ref<Component>>(&args[0]);
    return ref ? dynamic_cast<CellGroup*>(ref->Get()) : nullptr;
}

constexpr float kPi = 3.14159265f;
const Color kGlow{1.0f, 0.86f, 0.45f, 1}; // warm gold, multiplied into the piece's colours

} // namespace

void PieceCues::Awake() {
    EventDispatcher::Add(EventName::BoardPieceSnapped, this,
                         [this](const Args& a) { Cue(GroupOf(a), "snap"); });
    EventDispatcher::Add(EventName::BoardGroupsJoined, this,
                         [this](const Args& a) { Cue(GroupOf(a), "join"); });
}

void PieceCues::Cue(CellGroup* group, const char* sound) {
    Sound::Play(sound);
    if (!group) return;
    for (const Ref<Cell>& cell : group->cells) {
        if (!cell || !cell->mesh) continue;
        Object* mesh = cell->mesh->object();
        auto it = pulses_.find(mesh);
        if (it != pulses_.end()) {
            // Only the time restarts. Reading the scale again here could take a mesh swollen to
            // 1.06 as its resting size and leave it that big.
            it->second.t = 0;
            continue;
        }
        const Material* m = cell->mesh->material;
        pulses_[mesh] = Pulse{mesh, mesh->localScale, m ? m->color : Color{1, 1, 1, 1}, 0};
    }
}

void PieceCues::Apply(Pulse& p, float bump) {
    Object* mesh = p.mesh.Get();
    if (!mesh) return;
    // With swell at 0.06, the peak bump of 1 gives 1.06 times the resting width and height.
    const float grow = 1 + swell * bump;
    mesh->localScale = {p.baseScale.x * grow, p.baseScale.y * grow, p.baseScale.z};
    const QuadRenderer* quad = mesh->GetComponent<QuadRenderer>();
    if (!quad || !quad->material) return;
    Color& c = quad->material->color;
    // Each channel slides from its resting value at bump 0 to that value times kGlow at bump 1: a
    // blue of 0.8 falls to 0.36 at the peak. Alpha is left alone.
    c.r = p.baseColor.r * (1 - bump * (1 - kGlow.r));
    c.g = p.baseColor.g * (1 - bump * (1 - kGlow.g));
    c.b = p.baseColor.b * (1 - bump * (1 - kGlow.b));
}

void PieceCues::Update() {
    for (auto it = pulses_.begin(); it != pulses_.end();) {
        Pulse& p = it->second;
        p.t += Time::deltaTime;
        if (!p.mesh || p.t >= duration) {
            Apply(p, 0); // back to the exact pose it had
            it = pulses_.erase(it);
            continue;
        }
        // Half a sine wave: 0 at the start, 1 at half the duration, then back towards 0. The test
        // above lets only t below duration through, so the division is never by zero.
        Apply(p, std::sin(kPi * p.t / duration));
        ++it;
    }
}

void PieceCues::OnDestroy() {
    // Without this, pieces that outlive the component would stay swollen and tinted.
    for (auto& [mesh, p] : pulses_)
        Apply(p, 0);
    pulses_.clear();
}

void PieceCues::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("swell", swell);
    // A count made for the visitor; a change to this local does not reach pulses_.
    int32_t pulsing = static_cast<int32_t>(pulses_.size());
    v.Field("pulsing", pulsing);
}

} // namespace tess
