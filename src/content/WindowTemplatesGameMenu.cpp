#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "platform/Engine.h"
#include "ui/screens/FitInParent.h"
#include "ui/screens/ImagePages.h"
#include "ui/screens/Notice.h"
#include "ui/screens/UIImageItem.h"
#include "ui/screens/Win_GameMenu.h"

namespace tess::content {

using namespace palette;

namespace {
constexpr Vec2 kThumbCell{136, 102}; // the pictures' 4:3
constexpr Vec2 kThumbGap{12, 12};
constexpr int kThumbColumns = 3;
constexpr float kGridW = kThumbColumns * kThumbCell.x + (kThumbColumns - 1) * kThumbGap.x;
constexpr float kGridH = 2 * kThumbCell.y + kThumbGap.y;
// The player's pages: a caption row, then two rows of smaller thumbnails in the same panel.
constexpr Vec2 kOwnCell{120, 90};
constexpr float kCaptionH = 22;
} // namespace

Object* BuildThumbnail() {
    Object* root = Node("Thumb", nullptr, {0.5f, 0.5f}, {0, 0}, kThumbCell);
    ImageWidget* img = Fill(root, kText, 8);
    img->preserveAspect = true;
    root->AddComponent<Button>()->targetType = "UIImageItem";
    root->GetComponent<Button>()->operation = "SelectImage";
    root->AddComponent<UIImageItem>()->image = img;
    return root;
}

Object* BuildMyPictures() {
    Object* root = Stretched("MyPictures", nullptr);
    auto* pages = root->AddComponent<ImagePages>();
    Object* caption =
        Node("MyCaption", root, {0.5f, 1}, {0, -12 - kCaptionH / 2}, {kGridW, kCaptionH});
    pages->labelCaption = Text(caption, "My pictures", kBodySize, kTextMuted, true);
    // Remove mode's switch sits at the caption row's right end, on the player's pages only.
    Object* remove = Node("Btn_RemovePicture", caption, {1, 0.5f}, {-42, 0}, {84, 26});
    MakeButton(remove, "Remove", "ImagePages", "ToggleRemove", kSecondary, kSmallSize);
    pages->labelRemove = remove->Find("Label")->GetComponent<Label>();
    const float ownW = kThumbColumns * kOwnCell.x + (kThumbColumns - 1) * kThumbGap.x;
    const float ownH = 2 * kOwnCell.y + kThumbGap.y;
    Object* grid = Node("MyImages", root, {0.5f, 1}, {0, 0}, {ownW, ownH});
    grid->GetComponent<RectNode>()->pivot = {0.5f, 1};
    grid->GetComponent<RectNode>()->anchoredPosition = {0, -12 - kCaptionH - 4, 0};
    auto* layout = grid->AddComponent<GridLayout>();
    layout->cellSize = kOwnCell;
    layout->spacing = kThumbGap;
    layout->columns = kThumbColumns;

    // The page turner sits above the panel's right end, beside the title.
    Object* pager = Node("Pager", root, {1, 1}, {-76, 26}, {152, 36});
    Object* prev = Node("Btn_PrevPage", pager, {0, 0.5f}, {18, 0}, {36, 36});
    MakeButton(prev, "\xE2\x80\xB9", "ImagePages", "PrevPage", kSecondary, kButtonSize);
    Object* label = Node("PageLabel", pager, {0.5f, 0.5f}, {0, 0}, {72, 30});
    pages->labelPage = Text(label, "1 / 1", kBodySize, kText, true);
    pages->labelPage->wrap = false;
    Object* next = Node("Btn_NextPage", pager, {1, 0.5f}, {-18, 0}, {36, 36});
    MakeButton(next, "\xE2\x80\xBA", "ImagePages", "NextPage", kAccent, kButtonSize);

    pages->rootOwn = grid;
    pages->caption = caption;
    pages->prefImage = Engine::LoadTemplate("Store/UIImageItem")->GetComponent<UIImageItem>();
    return root;
}

Object* BuildNotice() {
    Object* root = Stretched("Notice", nullptr);
    Object* body = Node("Body", root, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth, kCanvasHeight});
    body->AddComponent<FitInParent>()->upscale = true;
    // Just above the banner: over the panels' lower margins, clear of titles and captions.
    // Nearly the canvas's width: the longest notices (a picture's name, why progress is not kept,
    // a refusal and its reason) are one line; a longer one wraps onto a second.
    Object* strip = Node("Strip", body, {0.5f, 0}, {0, kBannerReserve + 26}, {660, 48});
    Fill(strip, kPanelLight, 12, false);
    auto* notice = root->AddComponent<Notice>();
    notice->label = Text(Stretched("Text", strip, {12, 0}, {12, 0}), "", kBodySize - 2, kText);
    return root;
}

Object* BuildGameMenu() {
    Object* root = Stretched("Win_GameMenu", nullptr);
    Fill(root, kBackground);
    WindowRoot(root);
    auto* menu = root->AddComponent<Win_GameMenu>();
    Object* body = Body(root);

    Object* back = Node("Btn_Back", body, {0, 1}, {14 + 46, -14 - 19}, {92, 38});
    MakeButton(back, "Back", "Win_GameMenu", "BackMainMenu", kSecondary, kBodySize + 2);

    Object* title = Node("Title", body, {0.5f, 1}, {0, -34}, {360, 50});
    menu->labelTitle = Text(title, "", kTitleSize, kText, true);

    // The piece count: one number for both directions.
    const float middle = (kBannerReserve - 66) / 2; // between the title row and the banner
    Object* sizes = Node("Pieces", body, {0, 0.5f}, {20 + 85, middle}, {170, 240});
    Fill(sizes, kPanel, kPanelRadius, true);
    Text(Node("Caption", sizes, {0.5f, 1}, {0, -28}, {160, 24}), "Pieces", kBodySize, kTextMuted);
    Object* minus = Node("Btn_Minus", sizes, {0.5f, 0.5f}, {-60, 12}, {40, 40});
    MakeButton(minus, "\xE2\x88\x92", "Win_GameMenu", "PrevSizeX", kSecondary, kButtonSize);
    minus->GetComponent<ImageWidget>()->cornerRadius = 16;
    Object* count = Node("SizeX", sizes, {0.5f, 0.5f}, {0, 12}, {72, 60});
    menu->labelSizeX = Text(count, "2", kTitleSize + 8, kText, true);
    menu->labelSizeX->wrap = false;
    Object* plus = Node("Btn_Plus", sizes, {0.5f, 0.5f}, {60, 12}, {40, 40});
    MakeButton(plus, "+", "Win_GameMenu", "NextSizeY", kAccent, kButtonSize);
    plus->GetComponent<ImageWidget>()->cornerRadius = 16;
    Text(Node("PerSide", sizes, {0.5f, 0.5f}, {0, -34}, {160, 20}), "across and down", kSmallSize,
         kTextMuted);
#ifdef __EMSCRIPTEN__
    // The page has its own button for a picture (the browser's file picker).
    Text(Node("Hint", sizes, {0.5f, 0}, {0, 28}, {150, 36}), "Then tap a picture\nto start",
         kSmallSize - 1, kTextMuted);
#else
    Text(Node("Hint", sizes, {0.5f, 0}, {0, 66}, {150, 20}), "Then tap a picture", kSmallSize - 1,
         kTextMuted);
    Object* add = Node("Btn_AddPicture", sizes, {0.5f, 0}, {0, 12 + 17}, {146, 34});
    MakeButton(add, "Add a picture", "Win_GameMenu", "AddPicture", kSecondary, kSmallSize + 1);
#endif

    // The pictures of the kind, three to a row.
    const float gridW = kGridW, gridH = kGridH;
    Object* panel = Node("Pictures", body, {1, 0.5f}, {-20 - (gridW + 24) / 2, middle},
                         {gridW + 24, gridH + 24});
    Fill(panel, kPanel, kPanelRadius, true);
    // The grid sizes its own height to its rows, so it hangs from the panel's top edge.
    Object* grid = Node("Images", panel, {0.5f, 1}, {0, -12 - gridH / 2}, {gridW, gridH});
    grid->GetComponent<RectNode>()->pivot = {0.5f, 1};
    grid->GetComponent<RectNode>()->anchoredPosition = {0, -12, 0};
    auto* layout = grid->AddComponent<GridLayout>();
    layout->cellSize = kThumbCell;
    layout->spacing = kThumbGap;
    layout->columns = kThumbColumns;
    menu->rootImages = grid;
    menu->prefImage = Engine::LoadTemplate("Store/UIImageItem")->GetComponent<UIImageItem>();
    return root;
}

} // namespace tess::content
