// libFuzzer target: the scenario parser must turn any text into a scenario or one error line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto s = tess::ParseScenario(text, "fuzz.txt", error);
    if (!s && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    if (!s && error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
