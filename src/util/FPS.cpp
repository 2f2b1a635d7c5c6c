#include "util/FPS.h"

#include <cstdio>

#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace tess {
namespace {

// The general format for a single-precision value: seven significant digits, no trailing zeros.
std::string Density(float dpi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(dpi));
    return buf;
}

} // namespace

void FPS::Start() {
    // Not `= "0"`: GCC 12 warns (-Wrestrict, wrongly) on assigning a literal here.
    if (label) label->text.assign(1, '0');
    counter = 0;
    timer = 0;
    if (label) label->enabled = shown;
}

void FPS::Update() {
    if (Input::GetKeyDown(Key::F3)) shown = !shown;
    if (label) label->enabled = shown;
    counter += 1;
    timer += Time::deltaTime;
    if (timer > 1.0f) {
        // The excess carries over, so a long frame also ends the next interval.
        timer -= 1.0f;
        if (label) {
            label->text = "FPS: " + std::to_string(counter) + "\n" + std::to_string(Screen::width) +
                          "x" + std::to_string(Screen::height) + " (" + Density(Screen::dpi) +
                          ")\n" + ver;
        }
        counter = 0;
    }
}

void FPS::Fields(FieldVisitor& v) {
    v.Field("ver", ver);
    v.Field("label", label);
    v.Field("counter", counter);
    v.Field("timer", timer);
}

} // namespace tess
