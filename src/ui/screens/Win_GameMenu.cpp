/*
 * Lists the pictures of one game kind and sets the piece count for the next game. SetData fills
 * the window from the kind: the player's own pictures go to the ImagePages, the others become
 * thumbnails under rootImages. The count is kept in Game::piecesX and piecesY rather than in the
 * window. A picked picture reaches GameSelectImage by event or by message, and there it is put up
 * for removal, refused as too small, or passed on to start a game.
 */
#include "ui/screens/Win_GameMenu.h"

#include <string>

#include "events/EventDispatcher.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "save/Settings.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"
#include "ui/screens/LeaveGame.h"
#include "ui/screens/Notice.h"
#include "ui/screens/PictureShelf.h"
#include "ui/screens/WindowStack.h"
#include "util/Lib.h"

namespace tess {

void Win_GameMenu::Awake() {
    // SetData leaves the label alone when the current count can stay, so the count is written here
    // first.
    if (labelSizeX) labelSizeX->text = std::to_string(Game::piecesX);
    EventDispatcher::Add(EventName::GameSelectImage, this,
                         [this](const Args& a) { GameSelectImage(a); });
    EventDispatcher::Add(EventName::PictureAdded, this, [this](const Args& a) { PictureAdded(a); });
}

void Win_GameMenu::Start() {
    ads::MobileAds::Initialize([](const ads::InitializationStatus&) {});
    UIRoot::Show(object(), 0, {});
}

void Win_GameMenu::Update() {
    if (WindowStack::BackPressed() && WindowStack::OnTop(object())) BackMainMenu();
}

void Win_GameMenu::SetData(const Args& args) {
    GameType* kind = ArgComponent<GameType>(args, 0);
    kind_ = kind;
    if (labelTitle) labelTitle->text = kind->title;
    // The count the player last used for this kind, from an earlier game or an earlier run.
    const auto& remembered = Settings::Current().pieces;
    // A remembered count is clamped to this kind's limit. Without one the current count stays if
    // the kind offers it: with a limit of 10, a current 12 becomes 10 and an 8 is kept.
    if (auto it = remembered.find(kind->ID); it != remembered.end())
        SetSize(GameType::ClampCount(it->second, kind->maxPieces));
    else if (Game::piecesX > kind->maxPieces)
        SetSize(kind->maxPieces); // a count of another kind that this one does not offer
    std::vector<Texture*> own;
    for (Texture* picture : kind->images) {
        if (GameType::IsOwnPicture(picture)) {
            own.push_back(picture);
            continue;
        }
        UIImageItem* item = Lib::AddObject<UIImageItem>(prefImage.Get(), rootImages.Get());
        if (item) {
            item->SetData(picture);
            item->Prefetch();
        }
    }
    // Pages() makes the pages if there are none, so it is asked only when there is a picture to
    // put in them.
    if (!own.empty())
        if (ImagePages* pages = Pages()) pages->SetData(own, 0);
}

ImagePages* Win_GameMenu::Pages() {
    Object* panel = rootImages ? rootImages->parent() : nullptr;
    if (!panel) return nullptr;
    // Looks for existing pages before loading the template, so later calls reuse the same ones.
    // The result is null without rootImages or its parent, or when the template gives no pages;
    // callers must check it.
    if (auto* pages = panel->GetComponentInChildren<ImagePages>(true)) return pages;
    Object* tmpl = Engine::LoadTemplate("Store/MyPictures");
    ImagePages* pages =
        tmpl ? Lib::AddObject<ImagePages>(tmpl->GetComponent<ImagePages>(), panel) : nullptr;
    if (pages) pages->builtIn = rootImages.Get();
    return pages;
}

void Win_GameMenu::PictureAdded(const Args& args) {
    Texture* picture = ArgAs<Texture*>(args, 0);
    if (ImagePages* pages = Pages()) pages->Add(picture);
}

void Win_GameMenu::SetSize(int32_t count) {
    // Both sides get the same count. That is why PrevSizeX can step from piecesY and NextSizeY
    // from piecesX.
    Game::piecesX = count;
    Game::piecesY = count;
    if (labelSizeX) labelSizeX->text = std::to_string(Game::piecesX);
}

void Win_GameMenu::PrevSizeX() {
    SetSize(GameType::PrevCount(Game::piecesY, MaxCount()));
}

void Win_GameMenu::NextSizeY() {
    SetSize(GameType::NextCount(Game::piecesX, MaxCount()));
}

int32_t Win_GameMenu::MaxCount() const {
    // Before any kind is set, the counts every kind offers.
    return kind_ ? kind_->maxPieces : GameType::kPlainMaxPieces;
}

void Win_GameMenu::BackMainMenu() {
    UIRoot::Close(object(), 0, {});
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

void Win_GameMenu::GameSelectImage(const Args& args) {
    Texture* picture = ArgAs<Texture*>(args, 0);
    Object* panel = rootImages ? rootImages->parent() : nullptr;
    // Searched for directly, not through Pages(), because picking a picture must not create the
    // pages.
    const ImagePages* pages = panel ? panel->GetComponentInChildren<ImagePages>(true) : nullptr;
    // In removing mode a pick never starts a game: one of the player's own pictures goes to
    // askRemove, if that is set, and other pictures are ignored.
    if (pages && pages->removing) {
        if (GameType::IsOwnPicture(picture) && PictureShelf::askRemove)
            PictureShelf::askRemove(picture);
        return;
    }
    int32_t largest = 0;
    // PictureMakes gives the largest count the picture allows in largest. With 12 chosen and 8
    // possible, the notice says "too small for 12 x 12 pieces: at most 8 across", and the menu
    // stays open for another choice.
    if (picture && !GameType::PictureMakes(*picture, Game::piecesX, largest)) {
        Notice::Post("This picture is too small for " + std::to_string(Game::piecesX) + " x " +
                     std::to_string(Game::piecesX) + " pieces: at most " + std::to_string(largest) +
                     " across");
        return;
    }
    // A puzzle already under way is replaced only after asking.
    LeaveGame::StartNew(picture);
}

bool Win_GameMenu::OnMessage(std::string_view op, const Args* args) {
    if (op == "PrevSizeX") {
        PrevSizeX();
    } else if (op == "NextSizeY") {
        NextSizeY();
    } else if (op == "BackMainMenu") {
        BackMainMenu();
    } else if (op == "SetData" && args) {
        SetData(*args);
    } else if (op == "AddPicture") {
        if (PictureShelf::add) PictureShelf::add();
    } else if (op == "GameSelectImage" && args) {
        GameSelectImage(*args);
    } else {
        return false;
    }
    return true;
}

void Win_GameMenu::Fields(FieldVisitor& v) {
    v.Field("rootImages", rootImages);
    v.Field("prefImage", prefImage);
    v.Field("labelTitle", labelTitle);
    v.Field("labelSizeX", labelSizeX);
}

} // namespace tess
