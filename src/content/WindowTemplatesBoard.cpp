#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Celebration.h"
#include "ui/screens/PieceCues.h"
#include "ui/screens/Win_Board.h"
#include "util/FPS.h"

namespace tess::content {

using namespace palette;

namespace {

constexpr float kFitWidth = 60, kFitGap = 8;

// Back to the whole table, after a zoom: at the given distance from the group's left edge.
void AddFitControl(Object* group, float left) {
    Object* fit = Node("Btn_Fit", group, {0, 1}, {left + kFitWidth / 2, -14 - 19}, {kFitWidth, 38});
    MakeButton(fit, "Fit", "Win_Board", "Fit", kPanelLight, kBodySize);
}

// The jigsaw's tools for the table, in the middle of the top row: lay the loose pieces out,
// and show only the edge pieces (pressed again, all of them).
void BuildTableTools(Win_Board& overlay, Object* controls) {
    constexpr float kWide = 76, kGap = 6;
    Object* tools = Node("TopMiddle", controls, {0.5f, 1}, {0, 0}, {2 * kWide + kGap, 14 + 38});
    tools->GetComponent<RectNode>()->pivot = {0.5f, 1};
    overlay.tableTools = tools;
    overlay.corners.push_back(tools);
    Object* spread =
        Node("Btn_Spread", tools, {0.5f, 1}, {-(kWide + kGap) / 2, -14 - 19}, {kWide, 38});
    MakeButton(spread, "Spread", "Win_Board", "Spread", kPanelLight, kBodySize);
    Object* edges =
        Node("Btn_Edges", tools, {0.5f, 1}, {(kWide + kGap) / 2, -14 - 19}, {kWide, 38});
    MakeButton(edges, "", "Win_Board", "Edges", kPanelLight, kBodySize);
    overlay.labelEdges = Text(Stretched("Label", edges), "Edges", kBodySize, kText, true);
    overlay.labelEdges->wrap = false;
}

} // namespace

// Over a running board: one row of small controls along the top edge (the menu like the game
// menu's Back and "show picture" on the left, the mute switch, the clock and the moves on the
// right) and the frame-rate lines when asked for. The board's middle stays free for dragging.
Object* BuildBoardOverlay() {
    Object* root = Stretched("Win_Board", nullptr);
    WindowRoot(root);
    auto* overlay = root->AddComponent<Win_Board>();
    root->AddComponent<PieceCues>();
    // First child: the confetti fly beneath the controls.
    overlay->celebration = Stretched("Confetti", root)->AddComponent<Celebration>();

    // The controls of play in two corner groups that Win_Board shrinks into the strip above the
    // pieces; the finished board hides them.
    Object* controls = Stretched("Controls", root);
    overlay->controls = controls;
    const Vec2 corner{14 + 92 + 8 + 92, 14 + 38}; // both groups: margin, two controls
    const Vec2 leftCorner{corner.x + kFitGap + kFitWidth, corner.y}; // and the view's control
    Object* left = Node("TopLeft", controls, {0, 1}, {0, 0}, leftCorner);
    left->GetComponent<RectNode>()->pivot = {0, 1};
    // The right group also holds the progress, between the mute switch and the clock.
    Object* right = Node("TopRight", controls, {1, 1}, {0, 0}, {corner.x + 38 + 32, corner.y});
    right->GetComponent<RectNode>()->pivot = {1, 1};
    overlay->corners = {left, right};
    BuildTableTools(*overlay, controls);

    Object* menu = Node("Btn_Menu", left, {0, 1}, {14 + 46, -14 - 19}, {92, 38});
    MakeButton(menu, "Menu", "Win_Board", "OpenPause", kSecondary, kBodySize + 2);
    // Held, not tapped: it does its work while the pointer stays down on it.
    Object* picture = Node("Btn_Picture", left, {0, 1}, {14 + 92 + 8 + 46, -14 - 19}, {92, 38});
    overlay->btnPicture =
        MakeButton(picture, "Picture", "Win_Board", "HoldPicture", kPanelLight, kBodySize);
    AddFitControl(left, 14 + 92 + 8 + 92 + kFitGap);

    Object* clock = Node("Clock", right, {1, 1}, {-14 - 40, -14 - 11}, {80, 24});
    overlay->labelClock = Text(clock, "0:00", kBodySize + 2, kText, true, TextAlign::Right);
    overlay->labelClock->wrap = false;
    Object* moves = Node("Moves", right, {1, 1}, {-14 - 40, -14 - 22 - 8}, {80, 16});
    overlay->labelMoves = Text(moves, "0 moves", kSmallSize, kTextMuted, false, TextAlign::Right);
    overlay->labelMoves->wrap = false;
    // Wide enough for "2500 / 2500" at the largest counts.
    Object* progress = Node("Progress", right, {1, 1}, {-14 - 80 - 8 - 48, -14 - 19}, {96, 24});
    overlay->labelProgress = Text(progress, "", kBodySize, kText, true, TextAlign::Right);
    overlay->labelProgress->wrap = false;
    Object* sound =
        Node("Btn_Sound", right, {1, 1}, {-14 - 80 - 8 - 96 - 8 - 35, -14 - 19}, {70, 38});
    MakeButton(sound, "", "Win_Board", "ToggleSound", kPanelLight, kSmallSize + 1);
    overlay->labelSound = Text(Stretched("Label", sound), "", kSmallSize + 1, kText, true);
    overlay->labelSound->wrap = false;

    // In the middle of the screen while a large board's pieces are still being cut.
    Object* build = Node("BuildProgress", root, {0.5f, 0.5f}, {0, 0}, {320, 40});
    overlay->labelBuild = Text(build, "", kBodySize + 2, kText, true);
    overlay->labelBuild->wrap = false;
    build->SetActive(false);

    // Below the menu control, when asked for.
    Object* fps = Object::Create("FPS", root);
    auto* rect = fps->AddComponent<RectNode>();
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {14, -14 - 38 - 8, 0};
    rect->sizeDelta = {220, 48}; // three short lines
    Label* label = Text(fps, "", kSmallSize - 3, kTextMuted, false, TextAlign::Left);
    label->wrap = false;
    fps->AddComponent<FPS>()->label = label;
    return root;
}

} // namespace tess::content
