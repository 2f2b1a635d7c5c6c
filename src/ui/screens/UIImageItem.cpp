#include "ui/screens/UIImageItem.h"

#include <stdexcept>

#include "events/EventDispatcher.h"
#include "platform/Object.h"
#include "platform/Texture.h"
#include "util/Thumbnails.h"

namespace tess {

void UIImageItem::SetData(Texture* picture, bool paged) {
    if (!image) throw std::logic_error("UIImageItem: no image widget");
    this->picture = picture;
    ownThumb_.texture.reset();
    image->picture = paged ? nullptr : Thumbnails::Of(picture);
    image->preserveAspect = true;
    // Thumbnails share one template; a name per picture lets a script pick one.
    object()->name = picture && !picture->name.empty() ? "Thumb_" + picture->name : "Thumb";
}

void UIImageItem::Prefetch() {
    // Decoded on a worker while the menu opens; the first frame that shows it waits for the rest.
    if (image && image->picture) image->picture->Prefetch();
}

void UIImageItem::Shown(bool shown) {
    if (!image) return;
    if (!shown) {
        image->picture = nullptr;
        ownThumb_.texture.reset();
        return;
    }
    if (!image->picture) {
        ownThumb_.texture.reset(Thumbnails::New(picture));
        image->picture = ownThumb_.texture ? ownThumb_.texture.get() : picture;
    }
    Prefetch();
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
