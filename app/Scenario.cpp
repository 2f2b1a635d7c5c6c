/*
 * Turns scenario text into a list of checked commands before one of them runs. ParseScenario cuts
 * comments and blanks from a line, finds its word in kCommands, reads the rest as text or numbers
 * as the table says, and passes the result to CheckRanges. The runner relies on this: it indexes
 * the numbers and casts them without checks of its own. What depends on the running game, such as
 * whether a point lies on the screen, is left to the runner.
 */
#include "Scenario.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tess {
namespace {

// One command of the language: its word, how many numbers it takes, and its usage line.
struct CommandForm {
    const char* name;
    Cmd cmd;
    int minNums, maxNums; // -1: takes a text argument instead
    const char* usage;
};

// A new command needs a row here, a Cmd value and a case in the runner. Differing counts mean an
// optional last number: drag takes 4 or 5.
const CommandForm kCommands[] = {
    {"frames", Cmd::Frames, 1, 1, "frames N"},
    {"wait", Cmd::Wait, 1, 1, "wait S"},
    {"press", Cmd::Press, 2, 2, "press X Y"},
    {"move", Cmd::Move, 2, 2, "move X Y"},
    {"release", Cmd::Release, 2, 2, "release X Y"},
    {"tap", Cmd::Tap, 2, 2, "tap X Y"},
    {"drag", Cmd::Drag, 4, 5, "drag X1 Y1 X2 Y2 [N]"},
    {"click", Cmd::Click, -1, -1, "click NAME"},
    {"screen", Cmd::Screen, 2, 3, "screen W H [D]"},
    {"load", Cmd::Load, -1, -1, "load NAME"},
    {"solve", Cmd::Solve, 0, 1, "solve [S]"},
    {"dump", Cmd::Dump, -1, -1, "dump FILE"},
    {"screenshot", Cmd::Screenshot, -1, -1, "screenshot FILE"},
    {"quit", Cmd::Quit, 0, 0, "quit"},
    {"key", Cmd::Key, -1, -1, "key NAME"},
    {"drop", Cmd::Drop, -1, -1, "drop FILE"},
    {"wheel", Cmd::Wheel, 3, 3, "wheel X Y N"},
    {"pinch", Cmd::Pinch, 4, 5, "pinch X Y D1 D2 [N]"},
};

// The whole token must be a finite number: "5px" stops short of the end and 1e400 overflows to
// infinity, so both fail.
bool ToNumber(const std::string& t, double& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(out);
}

// Stripping the carriage return lets files with Windows line ends parse, since getline leaves it
// on the line.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Checks ranges that make a line meaningless before anything runs.
std::string CheckRanges(const ScenarioLine& l) {
    auto isInt = [](double v) { return v == std::floor(v); };
    // The argument count has been checked by now, so required numbers can be indexed; optional
    // ones are tested by size first. The limits also keep the runner's casts to integers in range.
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
    case Cmd::Wheel:
        if (!isInt(l.nums[2]) || l.nums[2] < -1000 || l.nums[2] > 1000)
            return "wheel needs a whole number of steps from -1000 to 1000";
        break;
    case Cmd::Pinch:
        if (l.nums[2] < 1 || l.nums[3] < 1 || l.nums[2] > 100000 || l.nums[3] > 100000)
            return "pinch needs finger distances from 1 to 100000 pixels";
        if (l.nums.size() == 5 && (!isInt(l.nums[4]) || l.nums[4] < 1 || l.nums[4] > 10000))
            return "pinch needs a whole number of frames from 1 to 10000";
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

const char* CommandName(Cmd cmd) {
    for (const CommandForm& k : kCommands)
        if (k.cmd == cmd) return k.name;
    return "?";
}

std::optional<Scenario> ParseScenario(const std::string& source, const std::string& file,
                                      std::string& error) {
    Scenario s;
    s.file = file;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A # starts a comment wherever it stands, even within a name: "click A#1" becomes "click
        // A".
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::string line = Trim(raw);
        if (line.empty()) continue;
        auto fail = [&](const std::string& msg) {
            error = file + ":" + std::to_string(lineNo) + ": " + msg;
            return std::nullopt;
        };
        // For a lone word such as quit, sp is npos and substr takes the whole line.
        size_t sp = line.find_first_of(" \t");
        std::string word = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
        const CommandForm* form = nullptr;
        for (const CommandForm& k : kCommands)
            if (word == k.name) form = &k;
        if (!form) return fail("unknown command '" + word + "'");
        ScenarioLine l{form->cmd, lineNo, {}, {}};
        if (form->minNums < 0) {
            if (rest.empty()) return fail("missing argument: " + std::string(form->usage));
            // Kept whole, so a name or path may hold spaces: "load Main Menu" gives "Main Menu".
            l.text = rest;
        } else {
            std::istringstream ts(rest);
            std::string tok;
            while (ts >> tok) {
                double v = 0;
                if (!ToNumber(tok, v))
                    return fail("'" + tok + "' is not a number: " + std::string(form->usage));
                l.nums.push_back(v);
            }
            int n = static_cast<int>(l.nums.size());
            // For "drag 1 2 3 4" n is 4, within 4 to 5, and the runner fills in the missing step
            // count.
            if (n < form->minNums) return fail("missing argument: " + std::string(form->usage));
            if (n > form->maxNums) return fail("too many arguments: " + std::string(form->usage));
        }
        if (std::string r = CheckRanges(l); !r.empty()) return fail(r);
        s.lines.push_back(std::move(l));
    }
    // A source with nothing but blanks and comments gives a scenario without lines, which the
    // runner passes.
    return s;
}

} // namespace tess
