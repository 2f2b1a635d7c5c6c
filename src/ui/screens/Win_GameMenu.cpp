#include "ui/screens/Win_GameMenu.h"

#include <string>

#include "events/EventDispatcher.h"
#include "flow/Game.h"
#include "flow/GameType.h"
#include "platform/AdSdk.h"
#include "save/Settings.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"
#include "ui/screens/WindowStack.h"
#include "util/Lib.h"

namespace tess {

void Win_GameMenu::Awake() {
    if (labelSizeX) labelSizeX->text = std::to_string(Game::piecesX);
    EventDispatcher::Add(EventName::GameSelectImage, this,
                         [this](const Args& a) { GameSelectImage(a); });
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
    if (labelTitle) labelTitle->text = kind->title;
    // The count the player last used for this kind, from an earlier game or an earlier run.
    const auto& remembered = Settings::Current().pieces;
    if (auto it = remembered.find(kind->ID); it != remembered.end()) SetSize(it->second);
    for (Texture* picture : kind->images) {
        UIImageItem* item = Lib::AddObject<UIImageItem>(prefImage.Get(), rootImages.Get());
        if (item) item->SetData(picture);
    }
}

void Win_GameMenu::SetSize(int32_t count) {
    Game::piecesX = count;
    Game::piecesY = count;
    if (labelSizeX) labelSizeX->text = std::to_string(Game::piecesX);
}

void Win_GameMenu::PrevSizeX() {
    int32_t count = Game::piecesY - 1;
    SetSize(count <= 2 ? 3 : count);
}

void Win_GameMenu::NextSizeY() {
    int32_t count = Game::piecesX + 1;
    SetSize(count > 18 ? 18 : count);
}

void Win_GameMenu::BackMainMenu() {
    UIRoot::Close(object(), 0, {});
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

void Win_GameMenu::GameSelectImage(const Args& args) {
    Texture* picture = ArgAs<Texture*>(args, 0);
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{picture});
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
