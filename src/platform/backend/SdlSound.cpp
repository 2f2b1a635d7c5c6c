/*
 * Loads a fixed set of WAV effects as mono float samples and mixes them on SDL's audio thread.
 * Open starts the audio subsystem, opens the device, fills the clip map and only then unpauses the
 * device, so the map is complete before the callback first runs. From then on Play appends voices
 * that point into the clips, while Mix advances them and removes the finished ones. Both threads
 * change the voice list, so Play takes the device lock, which SDL already holds around the
 * callback.
 */
#include "platform/backend/SdlSound.h"

#include <algorithm>
#include <cstring>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace tess {
namespace {
const char* const kEffects[] = {"snap", "join", "win"};
// Overlapping effects beyond this are dropped rather than piling up.
constexpr size_t kMaxVoices = 8;
} // namespace

std::unique_ptr<SdlSound> SdlSound::Open(std::string& error) {
    std::unique_ptr<SdlSound> s(new SdlSound());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Set before the next early return: dropping s runs the destructor, which undoes only what
    // this flag and device_ say was started.
    s->audioStarted_ = true;
    // Asking for a device that is not there makes some audio libraries print their own
    // complaints; when the driver can tell there is none, the game just stays silent.
    if (SDL_GetNumAudioDevices(0) == 0) {
        error = std::string("none found by the '") + SDL_GetCurrentAudioDriver() + "' driver";
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // At 44100 Hz, 1024 samples are about 23 ms of sound for each call of Mix.
    want.samples = 1024;
    want.callback = &SdlSound::Mix;
    want.userdata = s.get();
    // SDL converts from this format to whatever the hardware takes.
    s->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &s->spec_, 0);
    if (s->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    for (const char* name : kEffects)
        s->LoadClip(name);
    SDL_PauseAudioDevice(s->device_, 0);
    return s;
}

SdlSound::~SdlSound() {
    // Closing the device ends the callbacks before clips_ and voices_, which Mix reads, are
    // destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::LoadClip(const std::string& name) {
    const std::string path = Assets::Path("sounds/" + name + ".wav");
    SDL_AudioSpec wav{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
        Log::Write("Sound '" + path + "' not loaded: " + SDL_GetError());
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, spec_.freq) <
        0) {
        Log::Write("Sound '" + path + "' not loaded: " + SDL_GetError());
        SDL_FreeWAV(buf);
        return false;
    }
    // The conversion works in place, so the buffer must hold its largest stage: 1000 bytes of
    // 16-bit samples need at least 2000 as floats.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Write("Sound '" + path + "' not loaded: " + SDL_GetError());
        return false;
    }
    // Only a conversion fills in len_cvt; without one the file's own length holds.
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    std::vector<float> samples(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    clips_[name] = std::move(samples);
    return true;
}

void SdlSound::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end() || it->second.empty()) return;
    SDL_LockAudioDevice(device_);
    // The pointer stays good because map nodes do not move and no clip is added or removed after
    // Open.
    if (voices_.size() < kMaxVoices) voices_.push_back({&it->second, 0});
    SDL_UnlockAudioDevice(device_);
}

// On SDL's audio thread, with the device locked.
void SdlSound::Mix(void* self, Uint8* stream, int len) {
    auto* s = static_cast<SdlSound*>(self);
    float* out = reinterpret_cast<float*>(stream);
    const size_t n = static_cast<size_t>(len) / sizeof(float);
    std::fill(out, out + n, 0.0f);
    for (Voice& v : s->voices_) {
        // A clip of 1500 samples with n = 1024 gives 1024 in the first call and 476 in the second,
        // after which it is erased below.
        const size_t take = std::min(n, v.clip->size() - v.at);
        for (size_t i = 0; i < take; ++i)
            out[i] += (*v.clip)[v.at + i];
        v.at += take;
    }
    // Overlapping voices can add up beyond full scale: 0.7 + 0.6 = 1.3 is held at 1.0.
    for (size_t i = 0; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    s->voices_.erase(std::remove_if(s->voices_.begin(), s->voices_.end(),
                                    [](const Voice& v) { return v.at >= v.clip->size(); }),
                     s->voices_.end());
}

} // namespace tess
