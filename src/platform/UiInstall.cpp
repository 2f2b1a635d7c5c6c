#include "platform/Engine.h"
#include "platform/Renderer.h"
#include "platform/Ui.h"

namespace tess {

void UI::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddHook(HookPhase::BeforeUpdate, [] { HandlePointer(); });
    // After the frame, so the scene dump sees the positions of this frame's layout.
    Engine::AddHook(HookPhase::AfterFrame, [] { Layout(); });
    Renderer::AddOverlay([](DrawList& out) { Draw(out); });
}

} // namespace tess
