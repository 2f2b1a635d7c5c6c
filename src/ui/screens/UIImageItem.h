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

    Ref<ImageWidget> image;     // shows the picture's thumbnail
    Texture* picture = nullptr; // the picture a tap chooses (not owned)

    // Shows the picture's thumbnail, not yet decoded: Prefetch starts that.
    void SetData(Texture* picture);
    void Prefetch();
    void SelectImage();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;
};

} // namespace tess
