#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tess {

enum class Cmd {
    Frames,
    Wait,
    Press,
    Move,
    Release,
    Tap,
    Drag,
    Click,
    Screen,
    Load,
    Solve,
    Dump,
    Screenshot,
    Quit,
    Key,
    Drop,
    Wheel,
    Pinch
};

struct ScenarioLine {
    Cmd cmd;
    int line = 0;
    std::vector<double> nums; // numeric arguments in order
    std::string text;         // NAME, FILE or a key name
};

struct Scenario {
    std::string file;
    std::vector<ScenarioLine> lines;
};

// The command's word in the language ("load").
const char* CommandName(Cmd cmd);

// Parses a whole scenario. On the first bad line returns nullopt with "FILE:LINE: message".
std::optional<Scenario> ParseScenario(const std::string& source, const std::string& file,
                                      std::string& error);

// What the runner needs from the program around it.
class ScenarioHost {
  public:
    virtual ~ScenarioHost() = default;
    virtual void RunFrame() = 0;
    virtual bool Screenshot(const std::string& path) = 0;
    virtual void SetScreen(int width, int height, std::optional<float> dpi) = 0;
    virtual float FrameTime() const = 0;
    // The window manager's base load of a window under the window root.
    virtual bool LoadWindow(const std::string& name, std::string& error) = 0;
    // The window is closed, with everything closing does (the game in play is kept).
    virtual void Quit() {}
};

class Solvable;
// The board in play that the solver can drive, or nullptr.
Solvable* FindSolvableBoard();

// Runs every line, up to a quit. On a failing line returns false with "FILE:LINE: message"; an
// exception escaping a line (any kind) fails that line too.
bool RunScenario(const Scenario& s, ScenarioHost& host, std::string& error);

} // namespace tess
