#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Win_Board.h"
#include "util/FPS.h"

namespace tess::content {

using namespace palette;

// Over a running board: only the frame-rate line in a corner, so the board's middle stays free
// for dragging.
Object* BuildBoardOverlay() {
    Object* root = Stretched("Win_Board", nullptr);
    WindowRoot(root);
    root->AddComponent<Win_Board>();

    Object* fps = Object::Create("FPS", root);
    auto* rect = fps->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {10, -8, 0};
    rect->sizeDelta = {220, 48}; // three short lines
    Label* label = Text(fps, "", kSmallSize - 3, kTextMuted, false, TextAlign::Left);
    label->wrap = false;
    fps->AddComponent<FPS>()->label = label;
    return root;
}

} // namespace tess::content
