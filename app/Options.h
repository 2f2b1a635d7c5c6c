#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tess {

struct Options {
    bool headless = false;
    int width = 1280, height = 720;
    std::optional<float> dpi;
    std::optional<uint64_t> seed;
    std::optional<float> dt;
    std::string script;
    std::string log;
    std::string assets;
    std::string data; // saves, settings and the player's pictures; empty = the default
    bool fps = false; // the frame-rate label from the start
    bool help = false, version = false;
};

// Parses the command line. On a bad option returns nullopt and puts one line in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

} // namespace tess
