/*
 * Steps through a kind's pictures and piece counts, and tells whether a picture has enough pixels
 * for a count. Both count steps end in ClampCount, so they cannot leave the range.
 */
#include "flow/GameType.h"

#include <algorithm>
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

int32_t GameType::NextCount(int32_t count, int32_t maxPieces) {
    int32_t next = count + 1;
    // Past the one-by-one counts: the next multiple of the step above count.
    if (count >= kPlainMaxPieces)
        next = std::max(count / kStep + 1, kPlainMaxPieces / kStep + 1) * kStep;
    return ClampCount(next, maxPieces);
}

int32_t GameType::PrevCount(int32_t count, int32_t maxPieces) {
    int32_t prev = count - 1;
    // Dividing count - 1 makes a count on a step move down: 25 gives 24 / 5 * 5 = 20. From 20 the
    // result 15 is raised to 18.
    if (count > kPlainMaxPieces + 1) prev = std::max((count - 1) / kStep * kStep, kPlainMaxPieces);
    return ClampCount(prev, maxPieces);
}

int32_t GameType::ClampCount(int32_t count, int32_t maxPieces) {
    // std::clamp needs its upper bound no lower than its lower one, so a maxPieces below 3 yields
    // 3.
    return std::clamp(count, kMinPieces, std::max(kMinPieces, maxPieces));
}

bool GameType::PictureMakes(const Texture& picture, int32_t count, int32_t& largest) {
    int w = picture.width(), h = picture.height();
    if (sourceSize) {
        int fw = 0, fh = 0;
        if (sourceSize(picture, fw, fh)) w = std::min(w, fw), h = std::min(h, fh);
    }
    // The shorter side decides: 40 x 30 pixels allow 30 pieces each way. It is set whatever the
    // answer.
    largest = std::min(w, h);
    return count <= largest;
}

bool GameType::IsOwnPicture(const Texture* picture) {
    return picture && picture->name.rfind(kOwnPrefix, 0) == 0;
}

void GameType::Fields(FieldVisitor& v) {
    v.Field("ID", ID);
    v.Field("title", title);
    v.Field("board", board);
    v.Field("images", images);
    v.Field("maxPieces", maxPieces);
}

} // namespace tess
