#include "content/Authored.h"
#include "content/FullScreenButton.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/FitInParent.h"
#include "ui/screens/Win_Pause.h"

namespace tess::content {

using namespace palette;

// A dimmed screen that takes every touch (the board beneath stands still) with a small panel
// in the middle of the room above the banner, at the canvas's own size wherever it fits.
Object* BuildPause() {
    Object* root = Stretched("Win_Pause", nullptr);
    Fill(root, {0, 0, 0, 0.55f});
    WindowRoot(root);
    AddFullScreenButton(root);
    root->AddComponent<Animator>();
    auto* pause = root->AddComponent<Win_Pause>();
    // The room above the banner; the panel keeps its size there unless the room is too small.
    Object* room = Stretched("Room", root, {10, kBannerReserve + 10}, {10, 10});

    const Vec2 size{220, 300};
    Object* panel = Node("Panel", room, {0.5f, 0.5f}, {0, 0}, size);
    panel->AddComponent<FitInParent>();
    Fill(panel, kPanelLight, kPanelRadius);
    Fill(Node("Stripe", panel, {0.5f, 1}, {0, -10}, {56, 5}), kAccent, 2.5f, false);
    Label* title = Text(Node("Title", panel, {0.5f, 1}, {0, -36}, {200, 34}), "Paused", kButtonSize,
                        kText, true);
    title->wrap = false;
    pause->labelStats =
        Text(Node("Stats", panel, {0.5f, 1}, {0, -62}, {200, 20}), "", kBodySize - 2, kTextMuted);
    pause->labelStats->wrap = false;

    ButtonColumn(panel,
                 {
                     {"Btn_Resume", "Resume", "Resume", kAccent},
                     {"Btn_Restart", "Restart", "Restart", kSecondary},
                     {"Btn_GameMenu", "Game menu", "BackGameMenu", kSecondary},
                     {"Btn_MainMenu", "Main menu", "BackMainMenu", kSecondary},
                 },
                 "Win_Pause", -84, {180, 46});

    // Upright: a larger panel with buttons a thumb can find.
    Tall(root, "Room/Panel", At({0.5f, 0.5f}, {0, 0}, {300, 430}));
    Tall(root, "Room/Panel/Stripe", At({0.5f, 1}, {0, -12}, {64, 6}));
    Tall(root, "Room/Panel/Title", At({0.5f, 1}, {0, -50}, {280, 44}, kTitleSize - 6));
    Tall(root, "Room/Panel/Stats", At({0.5f, 1}, {0, -88}, {280, 26}, kBodySize + 2));
    float y = -116 - 32;
    for (const char* name : {"Btn_Resume", "Btn_Restart", "Btn_GameMenu", "Btn_MainMenu"}) {
        const std::string path = std::string("Room/Panel/") + name;
        Tall(root, path, At({0.5f, 1}, {0, y}, {260, 64}));
        TallFont(root, path + "/Label", kButtonSize - 2);
        y -= 64 + 12;
    }
    return root;
}

} // namespace tess::content
