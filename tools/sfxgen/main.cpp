// sfxgen: synthesises the game's short sound effects as 16-bit mono WAV files.
//
//   sfxgen OUTDIR
//
// Every sound is computed from sines, envelopes and a fixed noise sequence, so the output is the
// same on every run and the committed files can be reproduced.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A fixed white-noise sequence in -1..1.
double Noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// A bell-like tone: a sine with a softer octave, struck and dying away.
void AddBell(Samples& out, double start, double freq, double decay, double gain) {
    const size_t from = static_cast<size_t>(start * kRate);
    for (size_t i = from; i < out.size(); ++i) {
        const double t = static_cast<double>(i - from) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-t / decay);
        out[i] +=
            gain * env * (std::sin(2 * kPi * freq * t) + 0.3 * std::sin(2 * kPi * 2 * freq * t));
    }
}

// A piece settling into its place: a short falling knock with a tick of noise at its start.
Samples Snap() {
    Samples s(static_cast<size_t>(0.12 * kRate));
    uint32_t noise = 12345;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double freq = 520 - 1400 * t; // falls as it dies
        phase += 2 * kPi * freq / kRate;
        const double knock = std::sin(phase) * std::exp(-t / 0.028);
        const double tick = Noise(noise) * std::exp(-t / 0.0025);
        s[i] = 0.8 * knock + 0.35 * tick;
    }
    return s;
}

// Two pieces meeting: two quick rising blips.
Samples Join() {
    Samples s(static_cast<size_t>(0.2 * kRate));
    AddBell(s, 0.0, 660, 0.035, 0.55);
    AddBell(s, 0.065, 990, 0.05, 0.5);
    return s;
}

// The picture complete: a rising arpeggio of bells.
Samples Win() {
    Samples s(static_cast<size_t>(1.2 * kRate));
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    double start = 0;
    for (double f : notes) {
        AddBell(s, start, f, 0.35, 0.4);
        start += 0.11;
    }
    return s;
}

// Scales to the given peak and fades the last few milliseconds so the end never clicks.
void Finish(Samples& s, double peak) {
    double top = 0;
    for (double v : s)
        top = std::max(top, std::abs(v));
    const size_t fade = std::min<size_t>(s.size(), kRate / 200);
    for (size_t i = 0; i < s.size(); ++i) {
        double v = top > 0 ? s[i] * peak / top : 0;
        const size_t left = s.size() - i;
        if (left < fade) v *= static_cast<double>(left) / fade;
        s[i] = v;
    }
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// The RIFF container of plain PCM: SDL's loader reads it back; nothing in our libraries writes it.
bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, kRate);
    Put32(b, kRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

struct Effect {
    const char* name;
    std::function<Samples()> make;
    double peak;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Effect effects[] = {{"snap", Snap, 0.7}, {"join", Join, 0.6}, {"win", Win, 0.6}};
    for (const Effect& e : effects) {
        Samples s = e.make();
        Finish(s, e.peak);
        const auto path = dir / (std::string(e.name) + ".wav");
        if (!WriteWav(path, s)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s\n", path.string().c_str());
    }
    return 0;
}
