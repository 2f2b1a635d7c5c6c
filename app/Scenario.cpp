#include "Scenario.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tess {
namespace {

struct Spec {
    const char* name;
    Cmd cmd;
    int minNums, maxNums; // -1: takes a text argument instead
    bool textOptional;
    const char* usage;
};

const Spec kSpecs[] = {
    {"frames", Cmd::Frames, 1, 1, false, "frames N"},
    {"wait", Cmd::Wait, 1, 1, false, "wait S"},
    {"press", Cmd::Press, 2, 2, false, "press X Y"},
    {"move", Cmd::Move, 2, 2, false, "move X Y"},
    {"release", Cmd::Release, 2, 2, false, "release X Y"},
    {"tap", Cmd::Tap, 2, 2, false, "tap X Y"},
    {"drag", Cmd::Drag, 4, 5, false, "drag X1 Y1 X2 Y2 [N]"},
    {"click", Cmd::Click, -1, -1, false, "click NAME"},
    {"screen", Cmd::Screen, 2, 3, false, "screen W H [D]"},
    {"load", Cmd::Load, -1, -1, false, "load NAME"},
    {"solve", Cmd::Solve, 0, 1, false, "solve [S]"},
    {"dump", Cmd::Dump, -1, -1, false, "dump FILE"},
    {"screenshot", Cmd::Screenshot, -1, -1, false, "screenshot FILE"},
};

bool ToNumber(const std::string& t, double& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(out);
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Checks ranges that make a line meaningless before anything runs.
std::string CheckRanges(const ScenarioLine& l) {
    auto isInt = [](double v) { return v == std::floor(v); };
    switch (l.cmd) {
    case Cmd::Frames:
        if (!isInt(l.nums[0]) || l.nums[0] < 0 || l.nums[0] > 1e7)
            return "frames needs a whole number from 0 to 10000000";
        break;
    case Cmd::Wait:
        if (l.nums[0] < 0 || l.nums[0] > 1e6) return "wait needs seconds from 0 to 1000000";
        break;
    case Cmd::Drag:
        if (l.nums.size() == 5 && (!isInt(l.nums[4]) || l.nums[4] < 1 || l.nums[4] > 10000))
            return "drag needs a whole number of moves from 1 to 10000";
        break;
    case Cmd::Screen:
        if (!isInt(l.nums[0]) || !isInt(l.nums[1]) || l.nums[0] < 1 || l.nums[1] < 1 ||
            l.nums[0] > 16384 || l.nums[1] > 16384)
            return "screen needs a width and height from 1 to 16384";
        if (l.nums.size() == 3 && (l.nums[2] < 0 || l.nums[2] > 10000))
            return "screen density must lie from 0 to 10000";
        break;
    case Cmd::Solve:
        if (!l.nums.empty() && (l.nums[0] <= 0 || l.nums[0] > 1e6))
            return "solve needs seconds above 0, at most 1000000";
        break;
    default:
        break;
    }
    return "";
}

} // namespace

std::optional<Scenario> ParseScenario(const std::string& source, const std::string& file,
                                      std::string& error) {
    Scenario s;
    s.file = file;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::string line = Trim(raw);
        if (line.empty()) continue;
        auto fail = [&](const std::string& msg) {
            error = file + ":" + std::to_string(lineNo) + ": " + msg;
            return std::nullopt;
        };
        size_t sp = line.find_first_of(" \t");
        std::string word = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
        const Spec* spec = nullptr;
        for (const Spec& k : kSpecs)
            if (word == k.name) spec = &k;
        if (!spec) return fail("unknown command '" + word + "'");
        ScenarioLine l{spec->cmd, lineNo, {}, {}};
        if (spec->minNums < 0) {
            if (rest.empty()) return fail("missing argument: " + std::string(spec->usage));
            l.text = rest;
        } else {
            std::istringstream ts(rest);
            std::string tok;
            while (ts >> tok) {
                double v = 0;
                if (!ToNumber(tok, v))
                    return fail("'" + tok + "' is not a number: " + std::string(spec->usage));
                l.nums.push_back(v);
            }
            int n = static_cast<int>(l.nums.size());
            if (n < spec->minNums) return fail("missing argument: " + std::string(spec->usage));
            if (n > spec->maxNums) return fail("too many arguments: " + std::string(spec->usage));
        }
        if (std::string r = CheckRanges(l); !r.empty()) return fail(r);
        s.lines.push_back(std::move(l));
    }
    return s;
}

} // namespace tess
