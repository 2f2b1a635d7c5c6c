#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Win_Board.h"
#include "util/FPS.h"

namespace tess::content {

using namespace palette;

// Over a running board: small controls in the top corners (the menu like the game menu's Back,
// the "show picture" control beside it; the clock and the moves on the right) and the frame-rate
// lines above the banner when asked for, so the board's middle stays free for dragging.
Object* BuildBoardOverlay() {
    Object* root = Stretched("Win_Board", nullptr);
    WindowRoot(root);
    auto* overlay = root->AddComponent<Win_Board>();

    Object* menu = Node("Btn_Menu", root, {0, 1}, {14 + 46, -14 - 19}, {92, 38});
    MakeButton(menu, "Menu", "Win_Board", "OpenPause", kSecondary, kBodySize + 2);

    // Held, not tapped: it does its work while the pointer stays down on it.
    Object* picture = Node("Btn_Picture", root, {0, 1}, {14 + 92 + 10 + 65, -14 - 19}, {130, 38});
    overlay->btnPicture = MakeButton(picture, "Show picture", "Win_Board", "HoldPicture",
                                     kPanelLight, kSmallSize + 1);

    Object* clock = Node("Clock", root, {1, 1}, {-14 - 60, -14 - 13}, {120, 26});
    overlay->labelClock = Text(clock, "0:00", kBodySize + 2, kText, true, TextAlign::Right);
    overlay->labelClock->wrap = false;
    Object* moves = Node("Moves", root, {1, 1}, {-14 - 60, -14 - 26 - 10}, {120, 20});
    overlay->labelMoves = Text(moves, "0 moves", kSmallSize, kTextMuted, false, TextAlign::Right);
    overlay->labelMoves->wrap = false;

    Object* fps = Object::Create("FPS", root);
    auto* rect = fps->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {10, kBannerReserve + 6, 0};
    rect->sizeDelta = {220, 48}; // three short lines
    Label* label = Text(fps, "", kSmallSize - 3, kTextMuted, false, TextAlign::Left);
    label->wrap = false;
    fps->AddComponent<FPS>()->label = label;
    return root;
}

} // namespace tess::content
