#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace tess {

// Reading the data folder's JSON files safely: a hostile file must cost no more than its size.
namespace json_text {

// Deeper than any file the game writes (four levels) by far.
constexpr int kMaxDepth = 32;

// The document, or a discarded value with the reason in error: not JSON, or nested deeper than
// kMaxDepth (which would otherwise cost a stack frame per level wherever the value is walked).
nlohmann::json Parse(const std::string& bytes, std::string& error);

// A value as a log line may quote it: numbers, true, false and null as written, a string's start,
// and only the kind of a list or an object.
std::string Brief(const nlohmann::json& value);

} // namespace json_text
} // namespace tess
