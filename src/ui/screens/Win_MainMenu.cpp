#include "ui/screens/Win_MainMenu.h"

#include "events/EventDispatcher.h"
#include "ui/UIRoot.h"

namespace tess {

void Win_MainMenu::Start() {
    UIRoot::Show(object(), 0, {});
}

void Win_MainMenu::SelectGame(int32_t value) {
    EventDispatcher::SendEvent(EventName::GameSelect, Args{value});
    UIRoot::Close(object(), 0, {});
}

bool Win_MainMenu::OnMessage(std::string_view op, const Args* args) {
    if (op != "SelectGame" || !args) return false;
    SelectGame(ArgAs<int32_t>(*args, 0));
    return true;
}

} // namespace tess
