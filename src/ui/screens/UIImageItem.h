#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

namespace tess {

// A picture thumbnail of the game menu; tapping it chooses the picture.
class UIImageItem : public ComponentOf<UIImageItem> {
  public:
    static constexpr const char* kTypeName = "UIImageItem";

    Ref<ImageWidget> image;     // shows the picture's thumbnail
    Texture* picture = nullptr; // the picture a tap chooses (not owned)

    // Shows the picture's thumbnail, not yet decoded: Prefetch starts that. A paged item holds a
    // thumbnail of its own only while Shown: a player may have thousands of pictures.
    void SetData(Texture* picture, bool paged = false);
    void Prefetch();
    void Shown(bool shown);
    void SelectImage();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    // A paged item's thumbnail, while shown. A clone starts without one.
    struct OwnThumb {
        std::unique_ptr<Texture> texture;
        OwnThumb() = default;
        OwnThumb(const OwnThumb&) {}
        OwnThumb& operator=(const OwnThumb&) { return *this; }
    };
    OwnThumb ownThumb_;
};

} // namespace tess
