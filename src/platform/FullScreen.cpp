/*
 * Keeps one toggle callback for the whole process: Toggle calls it or, while it is empty, logs a
 * line; installing again replaces it.
 */
#include "platform/FullScreen.h"

#include "platform/Log.h"

namespace tess {
namespace {
std::function<void()>& Switch() {
    static std::function<void()> s;
    return s;
}
} // namespace

void FullScreen::Toggle() {
    if (Switch())
        Switch()();
    else
        Log::Write("Full screen: nothing to switch here (no window)");
}

void FullScreen::Install(std::function<void()> toggle) {
    Switch() = std::move(toggle);
}

} // namespace tess
