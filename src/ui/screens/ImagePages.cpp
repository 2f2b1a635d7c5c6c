/*
 * Splits a picture panel into page 0, the built-in grid, and further pages cut from rootOwn's
 * children in child order. No separate list of pictures is kept: the page count is worked out from
 * the children each time it is needed. Adding, removing, turning and the remove switch lead to
 * ShowPage, which clamps the page, switches thumbnails on or off and rewrites the labels.
 */
#include "ui/screens/ImagePages.h"

#include <string>

#include "events/EventDispatcher.h"
#include "platform/Engine.h"
#include "platform/Texture.h"
#include "util/Lib.h"

namespace tess {

void ImagePages::Awake() {
    EventDispatcher::Add(EventName::PictureRemoved, this,
                         [this](const Args& a) { Removed(ArgAs<Texture*>(a, 0)); });
}

void ImagePages::Removed(Texture* picture) {
    if (!rootOwn) return;
    for (Object* child : rootOwn->Children()) {
        UIImageItem* item = child->GetComponent<UIImageItem>();
        // Destroyed at once, so that ShowPage below no longer counts this child.
        if (item && item->picture == picture) Engine::DestroyImmediate(child);
    }
    // Later thumbnails move up a place, so the page is laid out again. With six a page and 7
    // pictures, removing one while page 2 shows leaves 2 pages, and the clamp turns back to page
    // 1.
    ShowPage(page);
}

void ImagePages::ToggleRemove() {
    removing = !removing && page > 0;
    ShowPage(page);
}

void ImagePages::AddThumb(Texture* picture) {
    if (!rootOwn) return;
    UIImageItem* item = Lib::AddObject<UIImageItem>(prefImage.Get(), rootOwn.Get());
    // The true makes the item paged: its image stays empty until ShowPage calls Shown(true) on it.
    if (item) item->SetData(picture, true);
}

void ImagePages::SetData(const std::vector<Texture*>& pictures, int32_t show) {
    for (Texture* picture : pictures)
        AddThumb(picture);
    ShowPage(show);
}

void ImagePages::Add(Texture* picture) {
    AddThumb(picture);
    // A new thumbnail is the last child, so it is on the last page.
    ShowPage(PageCount() - 1);
}

int32_t ImagePages::PageCount() const {
    const int32_t own = rootOwn ? static_cast<int32_t>(rootOwn->ChildCount()) : 0;
    const int32_t per = perPage > 0 ? perPage : 1;
    // Rounds up, plus one for the built-in page: 13 pictures at six a page give 1 + 18 / 6 = 4,
    // and none give 1 + 5 / 6 = 1.
    return 1 + (own + per - 1) / per;
}

void ImagePages::ShowPage(int32_t p) {
    const int32_t count = PageCount();
    // The count is at least 1, so the clamp always leaves a valid page.
    page = p < 0 ? 0 : (p >= count ? count - 1 : p);
    if (builtIn) builtIn->SetActive(page == 0);
    if (rootOwn) {
        rootOwn->SetActive(page > 0);
        const int32_t per = perPage > 0 ? perPage : 1;
        // Only the page shown holds thumbnails, decoded as it opens: a player may have thousands.
        for (size_t i = 0; i < rootOwn->ChildCount(); ++i) {
            // With six a page, page 1 shows children 0 to 5 and page 2 shows 6 to 11. On page 0
            // the comparison is with -1, so every thumbnail is hidden and gives up its texture.
            const bool shown = static_cast<int32_t>(i) / per == page - 1;
            rootOwn->Child(i)->SetActive(shown);
            if (auto* item = rootOwn->Child(i)->GetComponent<UIImageItem>()) item->Shown(shown);
        }
    }
    if (caption) caption->SetActive(page > 0);
    // Must come before the captions below, which read removing.
    if (page == 0) removing = false;
    if (labelCaption) labelCaption->text = removing ? "Tap one to remove it" : "My pictures";
    if (labelRemove) labelRemove->text = removing ? "Done" : "Remove";
    if (labelPage) labelPage->text = std::to_string(page + 1) + " / " + std::to_string(count);
}

// The pages go round: past the last comes the first.
void ImagePages::PrevPage() {
    ShowPage(page > 0 ? page - 1 : PageCount() - 1);
}

void ImagePages::NextPage() {
    ShowPage(page + 1 < PageCount() ? page + 1 : 0);
}

bool ImagePages::OnMessage(std::string_view op, const Args*) {
    if (op == "PrevPage") {
        PrevPage();
    } else if (op == "NextPage") {
        NextPage();
    } else if (op == "ToggleRemove") {
        ToggleRemove();
    } else {
        return false;
    }
    return true;
}

void ImagePages::Fields(FieldVisitor& v) {
    v.Field("builtIn", builtIn);
    v.Field("rootOwn", rootOwn);
    v.Field("caption", caption);
    v.Field("labelPage", labelPage);
    v.Field("prefImage", prefImage);
    v.Field("labelCaption", labelCaption);
    v.Field("labelRemove", labelRemove);
    v.Field("perPage", perPage);
    v.Field("removing", removing);
    v.Field("page", page);
}

} // namespace tess
