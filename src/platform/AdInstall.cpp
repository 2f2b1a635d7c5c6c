#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Ui.h"

namespace tess::ads {

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The UI first: its pointer hook then runs before the card's tap, and the adverts draw over
    // the canvas.
    UI::Install();
    Engine::AddHook(HookPhase::BeforeUpdate, [] { HandleTap(); });
    Renderer::AddOverlay([](DrawList& out) { Draw(out); });
}

} // namespace tess::ads
