#pragma once
#include <cstddef>
#include <string>

namespace tess {

// No real scenario comes near this; anything larger is taken for the wrong file.
constexpr size_t kMaxScenarioBytes = size_t(16) << 20;

// Reads a scenario: only a regular file of at most kMaxScenarioBytes (devices, pipes, folders
// and files that cannot be read are refused). false with one line in error.
bool ReadScenarioFile(const std::string& path, std::string& text, std::string& error);

} // namespace tess
