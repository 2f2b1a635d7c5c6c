#include "ui/screens/SaveTrouble.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "ui/screens/Notice.h"

namespace tess {
namespace {

// A trouble is told once, and once more in a new scene (the title's notice goes with it) while
// it lasts.
void Watch() {
    static const Storage* watched = nullptr;
    static int seen = 0;
    static std::string shownIn; // the scene's name: a new scene may take the old one's place
    const Storage* storage = Storage::Get();
    if (!storage) return;
    if (storage != watched) {
        watched = storage;
        seen = 0;
    }
    const std::string& scene = Engine::ActiveScene().name;
    if (storage->Serial() == seen && (storage->Trouble().empty() || scene == shownIn)) return;
    if (storage->Trouble().empty() || Notice::Post(SaveTrouble::Text(storage->Trouble()))) {
        seen = storage->Serial();
        shownIn = scene;
    }
}

} // namespace

std::string SaveTrouble::Text(const std::string& cause) {
    return "Progress is not being saved: " + cause;
}

void SaveTrouble::Install() {
    static const bool installed = [] {
        Engine::AddHook(HookPhase::BeforeUpdate, Watch);
        return true;
    }();
    (void)installed;
}

} // namespace tess
