/*
 * Starts a new game or opens the saved ones: OnMessage turns a button's text op into SelectGame or
 * Continue, and either closes this window once it goes ahead. SaveKeeper is asked whether Continue
 * is possible at Start and again at the press.
 */
#include "ui/screens/Win_MainMenu.h"

#include "events/EventDispatcher.h"
#include "platform/Object.h"
#include "save/SaveKeeper.h"
#include "ui/UIRoot.h"
#include "ui/screens/Win_InProgress.h"

namespace tess {

Object* Win_MainMenu::ContinueButton() const {
    Object* body = object()->Find("Body");
    return body ? body->Find("Btn_Continue") : nullptr;
}

void Win_MainMenu::Start() {
    if (Object* resume = ContinueButton()) resume->SetActive(SaveKeeper::CanContinue());
    UIRoot::Show(object(), 0, {});
}

void Win_MainMenu::SelectGame(int32_t value) {
    EventDispatcher::SendEvent(EventName::GameSelect, Args{value});
    UIRoot::Close(object(), 0, {});
}

void Win_MainMenu::Continue() {
    // A save that turned out bad since the menu opened is set aside now, and so is the button.
    if (!SaveKeeper::CanContinue()) {
        if (Object* resume = ContinueButton()) resume->SetActive(false);
        return;
    }
    UIRoot::Close(object(), 0, {});
    UIRoot::Load(Win_InProgress::kWindow, nullptr);
}

bool Win_MainMenu::OnMessage(std::string_view op, const Args* args) {
    if (op == "Continue") {
        Continue();
        return true;
    }
    // A SelectGame message without arguments is reported as unhandled, since the kind's ID is read
    // from argument 0.
    if (op != "SelectGame" || !args) return false;
    SelectGame(ArgAs<int32_t>(*args, 0));
    return true;
}

} // namespace tess
