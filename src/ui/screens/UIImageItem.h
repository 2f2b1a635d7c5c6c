#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace tess {

class Texture;

// A picture thumbnail of the game menu; tapping it chooses the picture.
class UIImageItem : public ComponentOf<UIImageItem> {
  public:
    static constexpr const char* kTypeName = "UIImageItem";

    Ref<ImageWidget> image;

    void SetData(Texture* picture);
    void SelectImage();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;
};

} // namespace tess
