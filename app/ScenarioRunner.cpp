/*
 * Plays a parsed scenario against the running game through simulated input. Run hands the lines
 * one by one to Line, which calls a gesture method; these set the pointer or the touches in Input
 * and then ask the host for a frame, so the game sees one change before the next comes. Scenario
 * points count y downwards while Input and the solver count it upwards, and the flip is made where
 * the two meet. A method that fails writes its reason to why, and Run puts the file and line
 * before it.
 */
#include <cmath>

#include "ExceptionText.h"
#include "Scenario.h"
#include "SceneDump.h"
#include "boards/PlayView.h"
#include "boards/Solvable.h"
#include "content/PictureDrops.h"
#include "platform/Engine.h"
#include "platform/FrontEnd.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace tess {
namespace {

class Runner {
  public:
    Runner(const Scenario& s, ScenarioHost& h) : s_(s), host_(h) {}

    bool Run(std::string& error) {
        for (const ScenarioLine& l : s_.lines) {
            std::string why;
            bool ok = false;
            try {
                ok = Line(l, why);
            } catch (...) {
                why = std::string(CommandName(l.cmd)) + ": " +
                      ExceptionText(std::current_exception());
            }
            if (!ok) {
                error = s_.file + ":" + std::to_string(l.line) + ": " + why;
                return false;
            }
            if (l.cmd == Cmd::Quit) break; // the scenario ends with the window
        }
        return true;
    }

  private:
    // Scenario points are screen pixels with the origin top-left, y down.
    static bool OnScreen(double x, double y, std::string& why) {
        // The right and bottom edges are outside: on a 1280x720 screen x may reach 1279 but not
        // 1280.
        if (x < 0 || y < 0 || x >= Screen::width || y >= Screen::height) {
            why = "point (" + Num(x) + ", " + Num(y) + ") lies off the " +
                  std::to_string(Screen::width) + "x" + std::to_string(Screen::height) + " screen";
            return false;
        }
        return true;
    }
    bool Point(double x, double y, std::string& why) {
        if (!OnScreen(x, y, why)) return false;
        // On a screen 720 high, a scenario y of 100 becomes 620. No frame runs here, so the caller
        // must run one for the game to see the move.
        Input::SetPointer(static_cast<float>(x), static_cast<float>(Screen::height - y));
        return true;
    }
    static std::string Num(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    void Frame() { host_.RunFrame(); }
    // Press and Release run a frame apiece, so a tap takes two and the game gets to step with the
    // pointer down.
    bool Press(double x, double y, std::string& why) {
        if (!Point(x, y, why)) return false;
        Input::Press();
        Frame();
        return true;
    }
    bool Release(double x, double y, std::string& why) {
        if (!Point(x, y, why)) return false;
        Input::Release();
        Frame();
        return true;
    }
    bool Drag(double x1, double y1, double x2, double y2, int n, std::string& why) {
        if (!Point(x2, y2, why)) return false; // check both ends before pressing
        if (!Press(x1, y1, why)) return false;
        for (int i = 1; i <= n; ++i) {
            // t runs from 1/n to 1, so the last move lands on the end point before the release:
            // from x 0 to 100 in 10 moves gives 10, 20 and so on up to 100. With the press and the
            // release that makes n + 2 frames.
            double t = double(i) / n;
            // Both ends were checked, and a straight line between them stays on the same screen,
            // so the result is not tested.
            Point(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, why);
            Frame();
        }
        return Release(x2, y2, why);
    }

    // Two fingers on the horizontal line through (x, y), d1 apart, spread to d2 apart over n
    // frames, then lifted; they land together and lift together, each in one frame.
    bool Pinch(double x, double y, double d1, double d2, int n, std::string& why) {
        // The fingers are furthest apart at one end of the move, so checking there covers the
        // rest: for x 640 and distances 100 and 400 the points are 440 and 840. It comes before
        // the first touch, so a refusal leaves no finger down.
        const double widest = std::max(d1, d2) / 2;
        for (const double px : {x - widest, x + widest})
            if (!OnScreen(px, y, why)) {
                why = "pinch: a finger " + why;
                return false;
            }
        constexpr int64_t kFingers[2] = {1, 2};
        const float up = static_cast<float>(Screen::height - y);
        auto at = [&](double d, int finger) { return float(x + (finger == 0 ? -d : d) / 2); };
        for (int f = 0; f < 2; ++f)
            Input::TouchDown(kFingers[f], at(d1, f), up);
        Frame();
        for (int i = 1; i <= n; ++i) {
            const double d = d1 + (d2 - d1) * double(i) / n;
            for (int f = 0; f < 2; ++f)
                Input::TouchMove(kFingers[f], at(d, f), up);
            Frame();
        }
        for (int f = 0; f < 2; ++f)
            Input::TouchUp(kFingers[f], at(d2, f), up);
        Frame();
        return true;
    }

    bool Click(const std::string& name, std::string& why) {
        std::vector<Object*> found;
        std::function<void(Object*)> walk = [&](Object* o) {
            if (!o->activeInHierarchy()) return;
            if (o->GetComponent<RectNode>()) {
                if (o->name == name) {
                    found.push_back(o);
                } else {
                    std::string p = o->Path();
                    // Lets a name carry part of its path: "Panel/OK" is matched against the tail
                    // of "Menu/Panel/OK" from index 13 - 8 - 1 = 4, the slash. Including the slash
                    // keeps "OK" from matching "NotOK", and the length test keeps the index from
                    // wrapping below zero.
                    if (p.size() > name.size() &&
                        p.compare(p.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
                        found.push_back(o);
                }
            }
            for (size_t i = 0; i < o->ChildCount(); ++i)
                walk(o->Child(i));
        };
        for (Scene* sc : Engine::Scenes())
            for (size_t i = 0; i < sc->RootCount(); ++i)
                walk(sc->Root(i));
        if (found.empty()) {
            why = "click: no active UI object named '" + name + "'";
            return false;
        }
        // Two matches are an error rather than a guess; a longer path in the scenario can tell
        // them apart.
        if (found.size() > 1) {
            why = "click: " + std::to_string(found.size()) + " active UI objects match '" + name +
                  "'";
            return false;
        }
        Rect r = found[0]->GetComponent<RectNode>()->ScreenRect();
        // The centre goes to Press as a scenario point, so the rectangle is taken as top-left
        // based; a centre off the screen fails there.
        double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        if (!Press(cx, cy, why) || !Release(cx, cy, why)) {
            why = "click '" + name + "': " + why;
            return false;
        }
        return true;
    }

    bool Solve(double limit, std::string& why) {
        // The limit counts game time, which moves with the frames, and is tested between moves, so
        // a drag begun in time may end past it.
        double start = Time::time;
        if (!FindSolvableBoard()) {
            why = "solve: there is no board to solve";
            return false;
        }
        while (Time::time - start <= limit) {
            // Looked up afresh on each round, since the frames of the last move may have taken the
            // board away.
            Solvable* board = FindSolvableBoard();
            if (!board) {
                why = "solve: the board went away";
                return false;
            }
            if (board->SolveFinished()) return true;
            // The solver's points are where pieces show on the whole table; a zoom or a scroll
            // left by earlier lines (or by a drag near the edge) would move them off screen.
            if (PlayView* view = PlayView::Main()) view->ShowWhole();
            std::optional<SolveMove> m = board->NextSolveMove();
            if (!m) {
                // No move for now. The frame lets game time pass; without it the loop would not
                // reach its limit.
                Frame();
                continue;
            }
            // Solver points come in the engine's convention (origin bottom-left, y up).
            auto top = [](Vec3 p) { return Vec2(p.x, static_cast<float>(Screen::height) - p.y); };
            Vec2 a = top(m->from), b = top(m->to);
            // Holds a move inside what OnScreen accepts: on a 1280 wide screen 1290 becomes 1279.
            auto clampX = [](float v) { return std::clamp(v, 0.0f, float(Screen::width - 1)); };
            auto clampY = [](float v) { return std::clamp(v, 0.0f, float(Screen::height - 1)); };
            if (!Drag(clampX(a.x), clampY(a.y), clampX(b.x), clampY(b.y), 8, why)) return false;
        }
        why = "solve: the board was not finished within " + Num(limit) + " s of game time";
        return false;
    }

    bool Line(const ScenarioLine& l, std::string& why) {
        const auto& n = l.nums;
        switch (l.cmd) {
        case Cmd::Frames:
            for (long long i = 0; i < static_cast<long long>(n[0]); ++i)
                Frame();
            return true;
        case Cmd::Wait: {
            double dt = host_.FrameTime();
            // Rounds up to whole frames: at 1/60 s, wait 0.11 is about 6.6 and runs 7. Taking off
            // a millionth keeps a quotient that lands just that little above a whole number from
            // costing one frame more. A wait of 0 runs none.
            long long count = static_cast<long long>(std::ceil(n[0] / dt - 1e-6));
            for (long long i = 0; i < count; ++i)
                Frame();
            return true;
        }
        case Cmd::Press:
            return Press(n[0], n[1], why);
        case Cmd::Move:
            if (!Point(n[0], n[1], why)) return false;
            Frame();
            return true;
        case Cmd::Release:
            return Release(n[0], n[1], why);
        case Cmd::Tap:
            return Press(n[0], n[1], why) && Release(n[0], n[1], why);
        case Cmd::Drag:
            return Drag(n[0], n[1], n[2], n[3], n.size() > 4 ? static_cast<int>(n[4]) : 10, why);
        case Cmd::Click:
            return Click(l.text, why);
        case Cmd::Screen:
            // GameApp stores the size until its next frame and none runs here, so a point in the
            // very next line is still checked against the old size.
            host_.SetScreen(static_cast<int>(n[0]), static_cast<int>(n[1]),
                            n.size() > 2 ? std::optional<float>(static_cast<float>(n[2]))
                                         : std::nullopt);
            return true;
        case Cmd::Load:
            return host_.LoadWindow(l.text, why);
        case Cmd::Solve:
            return Solve(n.empty() ? 600.0 : n[0], why);
        case Cmd::Dump:
            return WriteSceneDump(l.text, why);
        case Cmd::Quit:
            host_.Quit();
            return true;
        case Cmd::Key: {
            const std::optional<Key> key = KeyFromName(l.text);
            if (!key) {
                why =
                    "key: unknown key name '" + l.text + "' (SDL's names: Escape, AC Back, F3 ...)";
                return false;
            }
            Input::PressKey(*key);
            Frame();
            return true;
        }
        case Cmd::Wheel:
            if (!Point(n[0], n[1], why)) return false;
            Input::Wheel(static_cast<float>(n[2]));
            Frame();
            return true;
        case Cmd::Pinch:
            return Pinch(n[0], n[1], n[2], n[3], n.size() > 4 ? static_cast<int>(n[4]) : 10, why);
        case Cmd::Drop:
            // As the window delivers a drop: the game takes it up in the next frame and decodes it
            // on a worker; the scenario waits for that work, so the next line finds it done.
            Input::DropFile(l.text);
            Frame();
            content::PictureDrops::Finish(true);
            return true;
        case Cmd::Screenshot:
            if (!host_.Screenshot(l.text)) {
                why = "cannot write the screenshot '" + l.text + "'";
                return false;
            }
            return true;
        }
        return true;
    }

    const Scenario& s_;
    ScenarioHost& host_;
};

} // namespace

// Searches depth first and stops at the first match; an inactive object is passed over with its
// children. The object found still owns the board, so the pointer should not be kept across a
// frame.
Solvable* FindSolvableBoard() {
    Solvable* board = nullptr;
    std::function<void(Object*)> walk = [&](Object* o) {
        if (board || !o->activeInHierarchy()) return;
        for (auto& c : o->Components())
            if (auto* s = dynamic_cast<Solvable*>(c.get())) {
                board = s;
                return;
            }
        for (size_t i = 0; i < o->ChildCount(); ++i)
            walk(o->Child(i));
    };
    for (Scene* sc : Engine::Scenes())
        for (size_t i = 0; i < sc->RootCount(); ++i)
            walk(sc->Root(i));
    return board;
}

bool RunScenario(const Scenario& s, ScenarioHost& host, std::string& error) {
    Runner r(s, host);
    return r.Run(error);
}

} // namespace tess
