/*
 * Passes effect names, unless muted, to a feel callback and a sound player, both optional, held
 * with the mute flag in one state built on first use.
 */
#include "platform/Sound.h"

namespace tess {
namespace {
struct SoundState {
    std::unique_ptr<SoundPlayer> player;
    std::function<void(const std::string&)> feel;
    bool muted = false;
};
SoundState& S() {
    static SoundState s;
    return s;
}
} // namespace

void Sound::Play(const std::string& name) {
    SoundState& s = S();
    if (s.muted) return;
    // Feel does not depend on the player: without one, an unmuted effect still reaches it.
    if (s.feel) s.feel(name);
    if (s.player) s.player->Play(name);
}

void Sound::SetMuted(bool muted) {
    S().muted = muted;
}

bool Sound::Muted() {
    return S().muted;
}

void Sound::Install(std::unique_ptr<SoundPlayer> player) {
    S().player = std::move(player);
}

void Sound::SetFeel(std::function<void(const std::string&)> feel) {
    S().feel = std::move(feel);
}

bool Sound::Installed() {
    return S().player != nullptr;
}

} // namespace tess
