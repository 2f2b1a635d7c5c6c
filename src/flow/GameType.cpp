#include "flow/GameType.h"

#include <stdexcept>

#include "platform/Texture.h"

namespace tess {

Texture* GameType::GetNextPic(Texture* curImage) const {
    if (images.empty()) throw std::out_of_range("GetNextPic: " + title + " has no pictures");
    for (size_t i = 0; i < images.size(); ++i) {
        if (images[i] != curImage) continue;
        return i + 1 < images.size() ? images[i + 1] : images.front();
    }
    return images.front();
}

bool GameType::IsOwnPicture(const Texture* picture) {
    return picture && picture->name.rfind(kOwnPrefix, 0) == 0;
}

void GameType::Fields(FieldVisitor& v) {
    v.Field("ID", ID);
    v.Field("title", title);
    v.Field("board", board);
    v.Field("images", images);
}

} // namespace tess
