/*
 * Decides whether a back press may act, reading the children of the window root afresh on each
 * call. OnTop builds on Settled, so a window that is closing or arriving blocks the others too.
 */
#include "ui/screens/WindowStack.h"

#include "platform/AdSdk.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/UIGroup.h"
#include "ui/UIRoot.h"

namespace tess {

bool WindowStack::BackPressed() {
    return Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Back);
}

bool WindowStack::Settled() {
    if (ads::InterstitialShowing()) return false;
    UIRoot* root = UIRoot::instance();
    if (!root) return false;
    for (Object* child : root->object()->Children()) {
        if (child->IsDestroyPending()) return false;
        const UIGroup* group = child->GetComponent<UIGroup>();
        // A child without a UIGroup holds up the stack only while its destruction is pending.
        if (!group) continue;
        // A group marked hidden is closing; one whose fader still refuses input is arriving.
        if (!group->show || (group->cg && !group->cg->interactable)) return false;
    }
    return true;
}

bool WindowStack::OnTop(const Object* window) {
    UIRoot* root = UIRoot::instance();
    // An empty root is turned away here, since the index below would be -1.
    if (!root || !window || root->object()->ChildCount() == 0) return false;
    const Object* top = root->object()->Child(root->object()->ChildCount() - 1);
    return top == window && Settled();
}

} // namespace tess
