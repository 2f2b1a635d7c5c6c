/*
 * Reads JSON text into a document and quotes single values briefly. Nesting is measured over the
 * raw bytes before the library parses them, so no tree is built for text deeper than kMaxDepth.
 * Failure comes back as a discarded value with a reason, not as an exception.
 */
#include "save/JsonText.h"

namespace tess::json_text {

namespace {

// The deepest nesting of lists and objects in the bytes, counted outside strings, stopping once
// past limit.
int Depth(const std::string& bytes, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // An escaped quote does not end the string, so a bracket after it is still text and
            // adds no level.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 32 the scan ends at the 33rd open level and returns 33, enough for
            // Parse to refuse.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

constexpr size_t kBriefChars = 40;

} // namespace

nlohmann::json Parse(const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (Depth(bytes, kMaxDepth) > kMaxDepth) {
        error =
            "the file nests lists or objects deeper than " + std::to_string(kMaxDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    // The false turns exceptions off, so malformed text gives a discarded value.
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) error = "the file is not whole JSON";
    return doc;
}

std::string Brief(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::string: {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() <= kBriefChars)
            return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // If a two-byte UTF-8 character starts at byte 39, byte 40 is its second half, and cut
        // steps back to 39.
        size_t cut = kBriefChars;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        return nlohmann::json(s.substr(0, cut))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               "...";
    }
    default:
        return value.dump();
    }
}

} // namespace tess::json_text
