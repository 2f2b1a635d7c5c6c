/*
 * Turns the argument list into an Options, stopping at the first bad one with a line in error. The
 * loop takes one option per pass; those with a value fetch it through a small helper that moves
 * the index past it. Numbers must use up their whole string, so trailing text is refused rather
 * than dropped. An option given twice keeps its last value.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tess {
namespace {

// from_chars stops at the first character it cannot use, so r.ptr must have reached the end:
// "12px" fails at the p. An empty string or an overflow shows in r.ec. A number out of range fails
// too, but out has then been written.
bool ParseInt(const std::string& s, long long min, long long max, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= min && out <= max;
}

bool ParseFloat(const std::string& s, float min, float max, float& out) {
    // strtod would leave end at the start of an empty string, which is also its end, and the test
    // below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace

const char* UsageText() {
    return "usage: tessera [--headless] [--screen WxH] [--dpi D] [--seed N] [--dt S] [--script "
           "FILE]\n"
           "               [--log FILE] [--assets DIR] [--data DIR] [--fps] [--help] [--version]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The next argument is taken whatever it looks like, so "--log --fps" names a log file
        // "--fps".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: 1280x720 gives 1280 and 720, while 1x2x3 leaves "2x3" for the
            // height, which ParseInt refuses.
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 1, 16384, w) ||
                !ParseInt(v.substr(x + 1), 1, 16384, h)) {
                error = "bad value for --screen: '" + v + "' (expected WxH, e.g. 1280x720)";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--dpi") {
            float d = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseFloat(v, 0, 10000, d)) {
                error = "bad value for --dpi: '" + v + "' (expected a number from 0 to 10000)";
                return std::nullopt;
            }
            o.dpi = d;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            // Parsed as unsigned, so a minus sign is refused and the full 64-bit range is open.
            auto r = std::from_chars(v.data(), v.data() + v.size(), s);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "bad value for --seed: '" + v + "' (expected a non-negative integer)";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--dt") {
            float d = 0;
            if (!value(v)) return std::nullopt;
            // The lower bound keeps the frame time above zero, since a scenario's wait divides by
            // it.
            if (!ParseFloat(v, 1e-6f, 10, d)) {
                error = "bad value for --dt: '" + v + "' (expected seconds above 0, at most 10)";
                return std::nullopt;
            }
            o.dt = d;
        } else if (a == "--script" || a == "--log") {
            // An empty name would quietly mean "none": no scenario runs the game for ever.
            std::string& file = a == "--script" ? o.script : o.log;
            if (!value(file)) return std::nullopt;
            if (file.empty()) {
                error = "bad value for " + a + ": an empty file name";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            // An empty folder passes: ResolveAssetsDir treats it as not given.
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.data)) return std::nullopt;
            if (o.data.empty()) {
                error = "bad value for --data: an empty folder name";
                return std::nullopt;
            }
        } else if (a == "--fps") {
            o.fps = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace tess
