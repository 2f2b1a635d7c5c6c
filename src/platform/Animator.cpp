/*
 * Moves one phase between 0 (hidden) and 1 (shown) according to the two flags, and derives both
 * opacity and scale from it, so reversing midway continues from the present pose.
 */
#include <algorithm>

#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace tess {

void Animator::SetBool(const std::string& name, bool value) {
    if (name == "show") show_ = value;
    if (name == "hide") hide_ = value;
}

bool Animator::GetBool(const std::string& name) const {
    if (name == "show") return show_;
    if (name == "hide") return hide_;
    return false;
}

void Animator::Update() {
    if (!show_ && !hide_) return; // nothing asked: the last pose stays
    // Hide wins when both flags are set.
    float target = (show_ && !hide_) ? 1.0f : 0.0f;
    float step = duration > 0 ? Time::deltaTime / duration : 1.0f;
    // The min and max stop the phase exactly at its target. With a duration of 0.5 and a frame of
    // 0.1 s, each step is 0.2.
    phase_ = target > phase_ ? std::min(target, phase_ + step) : std::max(target, phase_ - step);

    // Smoothstep: the fade starts and lands gently instead of snapping at the ends.
    float eased = phase_ * phase_ * (3 - 2 * phase_);
    // A phase of 0.25 gives opacity 0.156, while the scale follows the plain phase and is 0.925.
    if (Fader* fader = object()->GetComponent<Fader>()) fader->opacity = eased;
    float scale = 0.9f + 0.1f * phase_;
    object()->localScale.x = scale;
    object()->localScale.y = scale;
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("show", show_);
    v.Field("hide", hide_);
    v.Field("phase", phase_);
}

} // namespace tess
