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
constexpr Vec2 kOwnCell{112, 84};
constexpr float kCaptionH = 22;
// Upright the pictures go two to a row, three rows in the panel.
constexpr Vec2 kTallCell{128, 96};
constexpr Vec2 kTallOwnCell{110, 82};
constexpr Vec2 kTallGap{10, 10};
constexpr Vec2 kTallPanel{300, 330};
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
    Object* remove = Node("Btn_RemovePicture", caption, {1, 0.5f}, {-46, 0}, {92, 46});
    MakeButton(remove, "Remove", "ImagePages", "ToggleRemove", kSecondary, kSmallSize);
    pages->labelRemove = remove->Find("Label")->GetComponent<Label>();
    const float ownW = kThumbColumns * kOwnCell.x + (kThumbColumns - 1) * kThumbGap.x;
    const float ownH = 2 * kOwnCell.y + kThumbGap.y;
    Object* grid = Node("MyImages", root, {0.5f, 1}, {0, 0}, {ownW, ownH});
    grid->GetComponent<RectNode>()->pivot = {0.5f, 1};
    // Below the caption row and its Remove switch.
    grid->GetComponent<RectNode>()->anchoredPosition = {0, -12 - kCaptionH - 18, 0};
    auto* layout = grid->AddComponent<GridLayout>();
    layout->cellSize = kOwnCell;
    layout->spacing = kThumbGap;
    layout->columns = kThumbColumns;

    // The page turner sits above the panel's right end, beside the title.
    Object* pager = Node("Pager", root, {1, 1}, {-84, 27}, {168, 46});
    Object* prev = Node("Btn_PrevPage", pager, {0, 0.5f}, {23, 0}, {46, 46});
    MakeButton(prev, "\xE2\x80\xB9", "ImagePages", "PrevPage", kSecondary, kButtonSize);
    Object* label = Node("PageLabel", pager, {0.5f, 0.5f}, {0, 0}, {72, 30});
    pages->labelPage = Text(label, "1 / 1", kBodySize, kText, true);
    pages->labelPage->wrap = false;
    Object* next = Node("Btn_NextPage", pager, {1, 0.5f}, {-23, 0}, {46, 46});
    MakeButton(next, "\xE2\x80\xBA", "ImagePages", "NextPage", kAccent, kButtonSize);

    // Upright: two columns of three, the page turner above the panel's right end.
    Tall(root, "MyCaption", At({0.5f, 1}, {-40, -14 - 12}, {200, 24}));
    Tall(root, "MyCaption/Btn_RemovePicture", At({1, 0.5f}, {40, 0}, {92, 46}));
    Placement tallGrid = At({0.5f, 1}, {0, -56}, {2 * kTallOwnCell.x + kTallGap.x, 0});
    tallGrid.pivot = {0.5f, 1};
    tallGrid.columns = 2;
    tallGrid.cellSize = kTallOwnCell;
    tallGrid.spacing = kTallGap;
    Tall(root, "MyImages", tallGrid);
    Tall(root, "Pager", At({1, 1}, {-80, 31}, {160, 52}));
    Tall(root, "Pager/Btn_PrevPage", At({0, 0.5f}, {26, 0}, {52, 52}));
    Tall(root, "Pager/PageLabel", At({0.5f, 0.5f}, {0, 0}, {56, 30}, kBodySize + 2));
    Tall(root, "Pager/Btn_NextPage", At({1, 0.5f}, {-26, 0}, {52, 52}));

    pages->rootOwn = grid;
    pages->caption = caption;
    pages->prefImage = Engine::LoadTemplate("Store/UIImageItem")->GetComponent<UIImageItem>();
    return root;
}

Object* BuildNotice() {
    Object* root = Stretched("Notice", nullptr);
    Object* body = Node("Body", root, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth, kCanvasHeight});
    body->AddComponent<FitInParent>()->upscale = true;
    // Just above the banner (the notice sets its lower edge on the banner's top, whose height
    // follows the screen's width), one line high unless its text needs two, so that a short one
    // leaves the piece count's hint readable. Nearly the canvas's width: the longest notices (a
    // picture's name, why progress is not kept, a refusal and its reason) are one line; a longer
    // one wraps onto a second.
    Object* strip = Node("Strip", body, {0.5f, 0}, {0, kBannerReserve + 14}, {660, 28});
    Fill(strip, kPanelLight, 12, false);
    auto* notice = root->AddComponent<Notice>();
    notice->strip = strip->GetComponent<RectNode>();
    notice->label = Text(Stretched("Text", strip, {12, 0}, {12, 0}), "", kBodySize - 2, kText);

    // Upright: a taller strip across the screen, its line broken where it is long.
    TallBody(root);
    Tall(root, "Body/Strip", At({0.5f, 0}, {0, kBannerReserve + 40}, {304, 64}));
    Placement line = ShapeLayout::Capture(*notice->label->object());
    line.fontSize = kSmallSize + 2;
    line.wrap = true;
    Tall(root, "Body/Strip/Text", line);
    return root;
}

Object* BuildGameMenu() {
    Object* root = Stretched("Win_GameMenu", nullptr);
    Fill(root, kBackground);
    WindowRoot(root);
    auto* menu = root->AddComponent<Win_GameMenu>();
    Object* body = Body(root);

    Object* back = Node("Btn_Back", body, {0, 1}, {14 + 46, -14 - 23}, {92, 46});
    MakeButton(back, "Back", "Win_GameMenu", "BackMainMenu", kSecondary, kBodySize + 2);

    Object* title = Node("Title", body, {0.5f, 1}, {0, -34}, {360, 50});
    menu->labelTitle = Text(title, "", kTitleSize, kText, true);

    // The piece count: one number for both directions.
    const float middle = (kBannerReserve - 66) / 2; // between the title row and the banner
    Object* sizes = Node("Pieces", body, {0, 0.5f}, {20 + 85, middle}, {170, 240});
    Fill(sizes, kPanel, kPanelRadius, true);
    Text(Node("Caption", sizes, {0.5f, 1}, {0, -28}, {160, 24}), "Pieces", kBodySize, kTextMuted);
    Object* minus = Node("Btn_Minus", sizes, {0.5f, 0.5f}, {-60, 12}, {46, 46});
    MakeButton(minus, "\xE2\x88\x92", "Win_GameMenu", "PrevSizeX", kSecondary, kButtonSize);
    minus->GetComponent<ImageWidget>()->cornerRadius = 16;
    Object* count = Node("SizeX", sizes, {0.5f, 0.5f}, {0, 12}, {72, 60});
    menu->labelSizeX = Text(count, "2", kTitleSize + 8, kText, true);
    menu->labelSizeX->wrap = false;
    Object* plus = Node("Btn_Plus", sizes, {0.5f, 0.5f}, {60, 12}, {46, 46});
    MakeButton(plus, "+", "Win_GameMenu", "NextSizeY", kAccent, kButtonSize);
    plus->GetComponent<ImageWidget>()->cornerRadius = 16;
    Text(Node("PerSide", sizes, {0.5f, 0.5f}, {0, -34}, {160, 20}), "across and down", kSmallSize,
         kTextMuted);
#ifdef __EMSCRIPTEN__
    // The page has its own button for a picture (the browser's file picker).
    Text(Node("Hint", sizes, {0.5f, 0}, {0, 44}, {150, 36}), "Then tap a picture\nto start",
         kSmallSize - 1, kTextMuted);
#else
    Text(Node("Hint", sizes, {0.5f, 0}, {0, 68}, {150, 20}), "Then tap a picture", kSmallSize - 1,
         kTextMuted);
    Object* add = Node("Btn_AddPicture", sizes, {0.5f, 0}, {0, 12 + 23}, {150, 46});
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

    // Upright: Back and the title on one row, the piece count across the screen below them, the
    // pictures in two columns under it, down to the banner.
    TallBody(root);
    Tall(root, "Body/Btn_Back", At({0, 1}, {14 + 52, -14 - 27}, {104, 54}));
    TallFont(root, "Body/Btn_Back/Label", kBodySize + 4);
    Tall(root, "Body/Title", At({0.5f, 1}, {62, -41}, {180, 54}, kTitleSize - 4));
    Tall(root, "Body/Pieces", At({0.5f, 1}, {0, -80 - 88}, {300, 176}));
    Tall(root, "Body/Pieces/Caption", At({0.5f, 1}, {0, -22}, {280, 26}, kBodySize + 2));
    Tall(root, "Body/Pieces/Btn_Minus", At({0.5f, 1}, {-96, -74}, {60, 60}));
    Tall(root, "Body/Pieces/SizeX", At({0.5f, 1}, {0, -74}, {90, 64}));
    Tall(root, "Body/Pieces/Btn_Plus", At({0.5f, 1}, {96, -74}, {60, 60}));
    Tall(root, "Body/Pieces/PerSide", At({0.5f, 1}, {0, -120}, {280, 22}, kSmallSize + 2));
    Tall(root, "Body/Pieces/Hint", At({0.5f, 1}, {0, -151}, {280, 38}, kSmallSize + 1));
    Tall(root, "Body/Pictures", At({0.5f, 1}, {0, -314 - kTallPanel.y / 2}, kTallPanel));
    Placement tallGrid = At({0.5f, 1}, {0, -10}, {2 * kTallCell.x + kTallGap.x, 0});
    tallGrid.pivot = {0.5f, 1};
    tallGrid.columns = 2;
    tallGrid.cellSize = kTallCell;
    tallGrid.spacing = kTallGap;
    Tall(root, "Body/Pictures/Images", tallGrid);
#ifndef __EMSCRIPTEN__
    // In the row of the page turner, at its left: that row is free on the first page.
    Tall(root, "Body/Pieces/Btn_AddPicture", At({0.5f, 1}, {-84, -203}, {132, 52}));
    TallFont(root, "Body/Pieces/Btn_AddPicture/Label", kSmallSize + 1);
#endif
    return root;
}

} // namespace tess::content
