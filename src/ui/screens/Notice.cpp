#include "ui/screens/Notice.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Scene.h"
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
}

Task Notice::Expire() {
    co_await Wait(seconds);
    Engine::Destroy(object());
}

void Notice::Fields(FieldVisitor& v) {
    v.Field("label", label);
    v.Field("seconds", seconds);
}

} // namespace tess
