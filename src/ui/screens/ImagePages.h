#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "ui/screens/UIImageItem.h"

namespace tess {

class Texture;

// The game menu's picture panel in pages once the player has pictures of their own: the first
// page holds the built-in thumbnails as they always were, the next ones the "My pictures" group,
// six a page, with buttons to turn the pages.
class ImagePages : public ComponentOf<ImagePages> {
  public:
    static constexpr const char* kTypeName = "ImagePages";

    Ref<Object> builtIn;  // the grid of the built-in thumbnails
    Ref<Object> rootOwn;  // the grid of the player's thumbnails
    Ref<Object> caption;  // "My pictures"
    Ref<Label> labelPage; // "2 / 3"
    Ref<UIImageItem> prefImage;
    Ref<Label> labelCaption; // "My pictures", or how to remove one
    Ref<Label> labelRemove;  // the remove switch's caption
    int32_t perPage = 6;
    int32_t page = 0;
    bool removing = false; // a tap on one of the player's pictures asks to remove it

    void Awake() override;

    // Adds a thumbnail per picture, then shows page.
    void SetData(const std::vector<Texture*>& pictures, int32_t show);
    // Adds one and turns to the page that shows it.
    void Add(Texture* picture);
    void PrevPage();
    void NextPage();
    void ShowPage(int32_t p);
    // Remove mode on or off; it is only on while a page of the player's own pictures shows.
    void ToggleRemove();
    // The picture's thumbnail goes (it is no longer one of the player's).
    void Removed(Texture* picture);
    int32_t PageCount() const;

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    void AddThumb(Texture* picture);
};

} // namespace tess
