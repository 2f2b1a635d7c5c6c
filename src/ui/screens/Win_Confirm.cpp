/*
 * Loads a question window with two answers and runs at most one callback for it. Ask fills the
 * labels and hands over the callbacks; Yes and No both end in Answer, while the back key closes
 * the window without running either. answered_ is shared by both ways out, so the first one taken
 * shuts the other.
 */
#include "ui/screens/Win_Confirm.h"

#include "platform/Object.h"
#include "ui/UIRoot.h"
#include "ui/screens/WindowStack.h"

namespace tess {

Win_Confirm* Win_Confirm::Ask(const std::string& text, const std::string& yes,
                              const std::string& no, Callback onYes, Callback onNo) {
    Object* window = UIRoot::Load(kWindow, nullptr);
    Win_Confirm* confirm = window ? window->GetComponent<Win_Confirm>() : nullptr;
    if (!confirm) return nullptr;
    if (confirm->labelText) confirm->labelText->text = text;
    if (confirm->labelYes) confirm->labelYes->text = yes;
    if (confirm->labelNo) confirm->labelNo->text = no;
    confirm->onYes_ = std::move(onYes);
    confirm->onNo_ = std::move(onNo);
    return confirm;
}

void Win_Confirm::Start() {
    UIRoot::Show(object(), 0, {});
}

void Win_Confirm::Update() {
    if (!answered_ && WindowStack::BackPressed() && WindowStack::OnTop(object())) {
        answered_ = true;
        UIRoot::Close(object(), 0, {});
    }
}

// One answer only: a second tap while the window fades out does nothing.
void Win_Confirm::Answer(Callback& chosen) {
    if (answered_) return;
    answered_ = true;
    // The callback moves to a local, so it can run after Close without relying on this window's
    // members. An empty one, such as the default onNo, just closes the window.
    Callback run = std::move(chosen);
    UIRoot::Close(object(), 0, {});
    if (run) run();
}

void Win_Confirm::Yes() {
    Answer(onYes_);
}

void Win_Confirm::No() {
    Answer(onNo_);
}

bool Win_Confirm::OnMessage(std::string_view op, const Args*) {
    if (op == "Yes") {
        Yes();
    } else if (op == "No") {
        No();
    } else {
        return false;
    }
    return true;
}

void Win_Confirm::Fields(FieldVisitor& v) {
    v.Field("labelText", labelText);
    v.Field("labelYes", labelYes);
    v.Field("labelNo", labelNo);
    v.Field("answered", answered_);
}

} // namespace tess
