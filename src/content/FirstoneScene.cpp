/*
 * Assembles the play scene from nothing: a canvas with the window root, the game controller with
 * its save keeper, the catalogue of kinds, an empty parent for boards and the main camera. Each
 * kKinds row becomes a GameType child of Content, which ties a title and piece limit to a board
 * template and a picture list. The controller gets the catalogue and the board parent by pointer,
 * so both are created before it is wired.
 */
#include "boards/Board.h"
#include "boards/PlayView.h"
#include "content/Authored.h"
#include "content/Palette.h"
#include "content/Pictures.h"
#include "flow/Content.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Render.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "save/SaveKeeper.h"
#include "ui/UIRoot.h"

namespace tess::content {

namespace {

// Falls back to the shell board when the path gives no template, or one without a Board on its
// root. The result is still null if the shell gives none either. It is the template's own
// component, not a clone.
Board* BoardOf(const char* path) {
    Object* tmpl = Engine::LoadTemplate(path);
    Board* board = tmpl ? tmpl->GetComponent<Board>() : nullptr;
    if (board) return board;
    tmpl = Engine::LoadTemplate("Store/ShellBoard");
    return tmpl ? tmpl->GetComponent<Board>() : nullptr;
}

} // namespace

Object* BuildShellBoard() {
    Object* root = Object::Create("ShellBoard");
    root->AddComponent<Board>();
    return root;
}

void BuildFirstoneScene(Scene&) {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectNode>()->Stretch();

    // The window root is sized and scaled by its own fit; it starts at the last fit (or the
    // screen) so that the first frame already looks right.
    Object* uiRoot = Object::Create("UIRoot", canvas);
    auto* rect = uiRoot->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    // A stored fit counts only for the very screen size it was made for. After a resize the root
    // starts at the full screen size, unscaled.
    bool fitted = UIRoot::size > 0 && UIRoot::screenWidth == Screen::width &&
                  UIRoot::screenHeight == Screen::height;
    rect->sizeDelta =
        fitted ? Vec2{static_cast<float>(UIRoot::width), static_cast<float>(UIRoot::height)}
               : Vec2{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (fitted) uiRoot->localScale = {UIRoot::size, UIRoot::size, 1};
    uiRoot->AddComponent<UIRoot>();

    Object* game = Object::Create("Game");
    auto* controller = game->AddComponent<Game>();
    game->AddComponent<SaveKeeper>();

    Object* contentObj = Object::Create("Content");
    auto* content = contentObj->AddComponent<Content>();
    for (const KindInfo& info : kKinds) {
        Object* kindObj = Object::Create(info.title, contentObj);
        auto* kind = kindObj->AddComponent<GameType>();
        kind->ID = info.id;
        kind->title = info.title;
        kind->board = BoardOf(info.board);
        kind->images = KindPictures(info.pictures);
        kind->maxPieces = info.maxPieces;
    }

    Object* boards = Object::Create("Boards");
    controller->content = content;
    controller->rootScene = boards;

    Object* camera = Object::Create("Main Camera");
    camera->localPosition = {0, 0, -10};
    auto* cam = camera->AddComponent<Camera>();
    cam->isMain = true;
    cam->orthographicSize = 340;
    // The pieces' face quads lie on the PieceDrawing layer for the board's capture camera. Without
    // this exclusion the main camera would take them in too.
    cam->layerMask = Layers::Everything & ~Layers::Mask(Layers::PieceDrawing);
    cam->background = palette::kBoardBackground;
    // The whole play area shows between the banner and the board's row of controls.
    camera->AddComponent<PlayView>()->topReserve = palette::kTopControlsReserve;
    // The screen shows the clear colour wherever the board leaves it free.
    Renderer::clearColor = palette::kBoardBackground;
}

} // namespace tess::content
