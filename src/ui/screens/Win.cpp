/*
 * Passes its own object to UIRoot::Show at the start and to UIRoot::Close on a "Close" message.
 */
#include "ui/screens/Win.h"

#include "ui/UIRoot.h"

namespace tess {

void Win::Start() {
    UIRoot::Show(object(), 0, {});
}

void Win::Close() {
    UIRoot::Close(object(), 0, {});
}

bool Win::OnMessage(std::string_view op, const Args*) {
    if (op != "Close") return false;
    Close();
    return true;
}

} // namespace tess
