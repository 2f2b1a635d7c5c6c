#include "ui/screens/UIImageItem.h"

#include <stdexcept>

#include "events/EventDispatcher.h"
#include "platform/Object.h"
#include "platform/Texture.h"
#include "util/Thumbnails.h"

namespace tess {

void UIImageItem::SetData(Texture* picture) {
    if (!image) throw std::logic_error("UIImageItem: no image widget");
    this->picture = picture;
    image->picture = Thumbnails::Of(picture);
    image->preserveAspect = true;
    // Thumbnails share one template; a name per picture lets a script pick one.
    object()->name = picture && !picture->name.empty() ? "Thumb_" + picture->name : "Thumb";
}

void UIImageItem::Prefetch() {
    // Decoded on a worker while the menu opens; the first frame that shows it waits for the rest.
    if (image && image->picture) image->picture->Prefetch();
}

void UIImageItem::SelectImage() {
    if (!image) throw std::logic_error("UIImageItem: no image widget");
    EventDispatcher::SendEvent(EventName::GameSelectImage, Args{picture});
}

bool UIImageItem::OnMessage(std::string_view op, const Args* args) {
    if (op == "SelectImage") {
        SelectImage();
        return true;
    }
    if (op == "SetData" && args) {
        SetData(ArgAs<Texture*>(*args, 0));
        return true;
    }
    return false;
}

void UIImageItem::Fields(FieldVisitor& v) {
    v.Field("image", image);
    v.Field("picture", picture);
}

} // namespace tess
