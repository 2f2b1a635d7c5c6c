#include "ui/screens/Notice.h"

#include <cmath>

#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "util/Lib.h"

namespace tess {

bool Notice::Post(const std::string& text) {
    Object* canvas = nullptr;
    for (Object* root : Engine::ActiveScene().Roots())
        if (root->name == "Canvas" && root->activeSelf()) canvas = root;
    Object* tmpl = Engine::LoadTemplate("Store/Notice");
    if (!canvas || !tmpl || !tmpl->GetComponent<Notice>()) return false;
    for (Object* child : canvas->Children())
        if (child->GetComponent<Notice>()) Engine::DestroyImmediate(child);
    Notice* notice = Lib::AddObject<Notice>(tmpl->GetComponent<Notice>(), canvas, true);
    if (notice && notice->label) notice->label->text = text;
    return notice != nullptr;
}

void Notice::Start() {
    StartTask(Expire());
    LateUpdate();
}

// The banner's height in canvas units changes with the screen's shape: the box follows it, 4
// pixels above it, so it covers as little of the window as it can.
void Notice::LateUpdate() {
    RectNode* box = strip.Get();
    if (!box || box->sizeDelta.y <= 0) return;
    // One line high, two for a text too long for one (about 60 characters at the notice's size).
    const Label* text = label.Get();
    box->sizeDelta.y = text && text->text.size() > 60 ? 48.0f : 28.0f;
    const Rect r = box->ScreenRect();
    if (r.height <= 0) return;
    const float perUnit = r.height / box->sizeDelta.y;
    const float bannerTop = float(Screen::height - ads::BottomStripHeight());
    const float lift = (r.yMax() - (bannerTop - 4)) / perUnit;
    if (std::abs(lift) > 0.01f) box->anchoredPosition.y += lift;
}

Task Notice::Expire() {
    co_await Wait(seconds);
    Engine::Destroy(object());
}

void Notice::Fields(FieldVisitor& v) {
    v.Field("label", label);
    v.Field("strip", strip);
    v.Field("seconds", seconds);
}

} // namespace tess
