#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Sound.h"

namespace tess {

// Plays the effects of assets/sounds/ through one SDL audio device, mixing as many as overlap.
// The samples are converted once, when the device opens, to the device's own format.
class SdlSound : public SoundPlayer {
  public:
    // nullptr with the reason in error when there is no audio device.
    static std::unique_ptr<SdlSound> Open(std::string& error);
    ~SdlSound() override;

    void Play(const std::string& name) override;
    // Effects loaded from their files (the others play nothing).
    size_t Loaded() const { return clips_.size(); }

  private:
    SdlSound() = default;
    bool LoadClip(const std::string& name);
    static void Mix(void* self, Uint8* stream, int len);

    struct Voice {
        const std::vector<float>* clip;
        size_t at;
    };
    bool audioStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::map<std::string, std::vector<float>> clips_; // mono, at the device's rate
    std::vector<Voice> voices_;                       // touched only with the device locked
};

} // namespace tess
