/*
 * Fills the engine's registries and the game's static hooks, so that scenes and windows can later
 * be asked for by name. The builders are handed over as functions and not called here. RegisterAll
 * runs the steps in order: statics first, then templates and scenes, then the installs and the
 * picture hooks through which game and board code reach this folder's picture functions.
 */
#include "content/Registry.h"

#include "boards/BoardSetup.h"
#include "content/Authored.h"
#include "content/PictureDrops.h"
#include "content/Pictures.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "platform/Engine.h"
#include "ui/UIRoot.h"
#include "ui/screens/SaveTrouble.h"

namespace tess::content {

void RegisterAll() {
    // The game-wide statics belong to the process: the dump lists them from the first frame,
    // before any component that uses them exists.
    Game::RegisterStatics();
    Content::RegisterStatics();
    UIRoot::RegisterStatics();
    RegisterWindowTemplates();
    RegisterBoardTemplates();
    RegisterScenes();
    PictureDrops::Install();
    SaveTrouble::Install();
    // This hook and the two below are assigned, not appended, so running RegisterAll again
    // replaces each one with its equal.
    GameType::sourceSize = [](const Texture& picture, int& width, int& height) {
        return SourceSize(picture, width, height);
    };
    BoardSetup::pictureSource = [](const Texture& picture, int32_t width, int32_t height) {
        return LoadFiner(picture, width, height);
    };
    BoardSetup::finerFile = [](const Texture& picture) { return LargeCopy(picture); };
}

void RegisterScenes() {
    Engine::RegisterScene("Start", BuildStartScene);
    Engine::RegisterScene("Firstone", BuildFirstoneScene);
}

void RegisterWindowTemplates() {
    // The name is the key LoadTemplate looks up: BuildGameMenu loads "Store/UIImageItem" and
    // BuildInProgress loads "Store/InProgressEntry", so a rename here has to be made there too.
    Engine::RegisterTemplate("Store/Win_MainMenu", BuildMainMenu);
    Engine::RegisterTemplate("Store/Win_GameMenu", BuildGameMenu);
    Engine::RegisterTemplate("Store/Win_Board", BuildBoardOverlay);
    Engine::RegisterTemplate("Store/Win_GameOver", BuildGameOver);
    Engine::RegisterTemplate("Store/Win_Pause", BuildPause);
    Engine::RegisterTemplate("Store/UIImageItem", BuildThumbnail);
    Engine::RegisterTemplate("Store/MyPictures", BuildMyPictures);
    Engine::RegisterTemplate("Store/Notice", BuildNotice);
    Engine::RegisterTemplate("Store/Win_InProgress", BuildInProgress);
    Engine::RegisterTemplate("Store/InProgressEntry", BuildInProgressEntry);
    Engine::RegisterTemplate("Store/Win_Confirm", BuildConfirm);
    Engine::RegisterTemplate("Store/Win_AddPicture", BuildAddPicture);
    Engine::RegisterTemplate("Store/ShellBoard", BuildShellBoard);
}

} // namespace tess::content
