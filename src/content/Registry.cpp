#include "content/Registry.h"

#include "content/Authored.h"
#include "platform/Engine.h"

namespace tess::content {

void RegisterAll() {
    RegisterWindowTemplates();
    RegisterBoardTemplates();
    RegisterScenes();
}

void RegisterScenes() {
    Engine::RegisterScene("Start", BuildStartScene);
    Engine::RegisterScene("Firstone", BuildFirstoneScene);
}

void RegisterWindowTemplates() {
    Engine::RegisterTemplate("Store/Win_MainMenu", BuildMainMenu);
    Engine::RegisterTemplate("Store/Win_GameMenu", BuildGameMenu);
    Engine::RegisterTemplate("Store/Win_Board", BuildBoardOverlay);
    Engine::RegisterTemplate("Store/Win_GameOver", BuildGameOver);
    Engine::RegisterTemplate("Store/Win_Pause", BuildPause);
    Engine::RegisterTemplate("Store/UIImageItem", BuildThumbnail);
    Engine::RegisterTemplate("Store/ShellBoard", BuildShellBoard);
}

} // namespace tess::content
