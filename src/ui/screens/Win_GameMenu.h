#pragma once
#include "flow/GameType.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "ui/screens/ImagePages.h"
#include "ui/screens/UIImageItem.h"

namespace tess {

// The game menu of one game kind: the piece count and a thumbnail per picture.
class Win_GameMenu : public ComponentOf<Win_GameMenu> {
  public:
    static constexpr const char* kTypeName = "Win_GameMenu";

    Ref<Object> rootImages;
    Ref<UIImageItem> prefImage;
    Ref<Label> labelTitle;
    Ref<Label> labelSizeX;

    void Awake() override;
    void Start() override;
    // Esc and the back key act as its Back button while it is the window on top.
    void Update() override;

    // args: [game kind].
    void SetData(const Args& args);
    void PrevSizeX();
    void NextSizeY();
    void BackMainMenu();
    // args: [picture].
    void GameSelectImage(const Args& args);
    // args: [picture]: one of the player's own, just added; shown in the "My pictures" pages.
    void PictureAdded(const Args& args);

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    void SetSize(int32_t count);
    int32_t MaxCount() const;
    // The "My pictures" pages of the picture panel, made on first need.
    ImagePages* Pages();

    Ref<GameType> kind_;
};

} // namespace tess
