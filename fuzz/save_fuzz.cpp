// libFuzzer target: the saved-game and settings readers must turn any bytes into a value or a
// short reason, and whatever they accept must read back the same after it is written out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "save/SavedGame.h"
#include "save/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto game = tess::SavedGame::Parse(bytes, error)) {
        const std::string again = game->ToJson();
        std::string why;
        const auto back = tess::SavedGame::Parse(again, why);
        if (!back || back->ToJson() != again) __builtin_trap();
    } else if (error.empty() || error.size() > 400) {
        __builtin_trap();
    }
    error.clear();
    if (auto settings = tess::Settings::Parse(bytes, error)) {
        const std::string again = settings->ToJson();
        std::string why;
        const auto back = tess::Settings::Parse(again, why);
        if (!back || back->dropped != 0 || back->ToJson() != again) __builtin_trap();
    } else if (error.empty() || error.size() > 400) {
        __builtin_trap();
    }
    return 0;
}
