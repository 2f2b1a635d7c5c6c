#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace tess {

// The scene dump: frame, time, screen, statics, ads, log and every loaded scene's objects with
// their components' fields.
nlohmann::json BuildSceneDump();
bool WriteSceneDump(const std::string& path, std::string& error);

} // namespace tess
