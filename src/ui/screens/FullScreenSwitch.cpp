/*
 * Turns the "ToggleFullScreen" message into a platform toggle and reports other messages as
 * unhandled.
 */
#include "ui/screens/FullScreenSwitch.h"

#include "platform/FullScreen.h"

namespace tess {

bool FullScreenSwitch::OnMessage(std::string_view op, const Args*) {
    if (op != "ToggleFullScreen") return false;
    FullScreen::Toggle();
    return true;
}

} // namespace tess
