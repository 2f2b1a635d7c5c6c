#include <vector>

#include "platform/AdSdk.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "platform/UiTree.h"

namespace tess {
namespace {

// Something on the canvas that takes the pointer, and the button its hits go to: its own, or
// the nearest one above it (an icon on a button presses the button).
struct Hit {
    Rect screen;
    Ref<Button> button;
    bool reacts = false;
};

Button* NearestButton(Object& o) {
    for (Object* p = &o; p; p = p->parent()) {
        Button* b = p->GetComponent<Button>();
        if (b && b->enabled) return b;
        if (p->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// In drawing order; input-disabled subtrees take no hits, so the pointer reaches what lies
// below them.
std::vector<Hit> CollectHits() {
    std::vector<Hit> hits;
    uitree::WalkCanvases([&hits](Object& o, const uitree::NodeState& s) {
        if (!s.interactable) return;
        Button* own = o.GetComponent<Button>();
        if (own && !own->enabled) own = nullptr;
        const ImageWidget* image = o.GetComponent<ImageWidget>();
        bool takesHits = image && image->enabled && image->raycastTarget;
        if (!own && !takesHits) return;
        Button* target = own ? own : NearestButton(o);
        hits.push_back(Hit{uitree::ScreenBounds(s.frame), target, target && target->interactable});
    });
    return hits;
}

// The topmost: the last drawn that contains the point.
const Hit* TopAt(const std::vector<Hit>& hits, Vec2 p) {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->screen.Contains(p)) return &*it;
    return nullptr;
}

Vec2 PointerOnScreen() {
    Vec3 m = Input::mousePosition();
    return {m.x, static_cast<float>(Screen::height) - m.y};
}

Ref<Button>& PressedButton() {
    static Ref<Button> pressed;
    return pressed;
}

void ReleasePressed() {
    if (Button* b = PressedButton().Get()) b->pressed = false;
    PressedButton() = nullptr;
}

} // namespace

bool UI::IsPointerOverControl() {
    if (ads::InputCaptured()) return true; // the card covers everything
    return TopAt(CollectHits(), PointerOnScreen()) != nullptr;
}

void UI::HandlePointer() {
    if (ads::InputCaptured()) {
        ReleasePressed();
        return;
    }
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    if (!down && !up) {
        if (!Input::GetMouseButton(0)) ReleasePressed();
        return;
    }
    std::vector<Hit> hits = CollectHits();
    Vec2 p = PointerOnScreen();
    if (down) {
        ReleasePressed();
        const Hit* top = TopAt(hits, p);
        if (top && top->reacts) {
            PressedButton() = top->button;
            top->button->pressed = true;
        }
    }
    if (!up) return;
    // A press that a gesture ended (a second finger) is no click.
    if (Input::PointerCancelled()) {
        ReleasePressed();
        return;
    }
    Button* clicked = nullptr;
    if (Button* b = PressedButton().Get()) {
        const Hit* top = TopAt(hits, p);
        if (top && top->reacts && top->button.Get() == b) clicked = b;
    }
    ReleasePressed();
    // Last: the handler may open and close windows, which changes the canvas under us.
    if (clicked) clicked->Invoke();
}

void UI::Draw(std::vector<DrawItem>& out) {
    uitree::WalkCanvases([&out](Object& o, const uitree::NodeState& s) {
        for (auto& c : o.Components()) {
            if (!c->enabled) continue;
            if (auto* image = dynamic_cast<ImageWidget*>(c.get())) {
                const Button* b = o.GetComponent<Button>();
                uitree::DrawImage(out, *image, s, b && b->pressed);
            } else if (auto* label = dynamic_cast<Label*>(c.get())) {
                uitree::DrawLabel(out, *label, s);
            }
        }
    });
}

void UI::Layout() {
    uitree::WalkCanvases([](Object&, const uitree::NodeState&) {});
}

} // namespace tess
