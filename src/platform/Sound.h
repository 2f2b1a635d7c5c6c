#pragma once
#include <functional>
#include <memory>
#include <string>

namespace tess {

// What actually makes a sound; the front end installs one over the platform's audio.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Starts the named effect over whatever is playing; an unknown name plays nothing.
    virtual void Play(const std::string& name) = 0;
};

// The game's short sounds, played by name: "snap", "join", "win". Without an installed player
// (headless, no audio device) every call is silent; while muted nothing is played.
class Sound {
  public:
    static void Play(const std::string& name);
    static void SetMuted(bool muted);
    static bool Muted();
    // Takes the player; none uninstalls it (before the audio system goes).
    static void Install(std::unique_ptr<SoundPlayer> player);
    static bool Installed();
    // Something felt with each effect, as a phone's short vibration: heard with the sound, so
    // muting stops it too. None takes it away.
    static void SetFeel(std::function<void(const std::string&)> feel);
};

} // namespace tess
