#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Win_GameOver.h"

namespace tess::content {

using namespace palette;

// A panel beside the finished board: the whole picture, the player's reward, stays in view. The
// window stretches over the screen without taking touches; the screen places its panel in the
// widest room the picture leaves (Win_GameOver::Place).
Object* BuildGameOver() {
    Object* root = Stretched("Win_GameOver", nullptr);
    WindowRoot(root);
    root->AddComponent<Animator>();
    auto* screen = root->AddComponent<Win_GameOver>();

    const Vec2 size = Win_GameOver::kTall;
    Object* panel = Node("Panel", root, {0.5f, 0.5f}, {0, 0}, size);
    Fill(panel, kPanelLight, kPanelRadius);
    screen->panel = panel;

    Fill(Node("Stripe", panel, {0.5f, 1}, {0, -10}, {56, 5}), kAccent, 2.5f, false);
    Label* title = Text(Node("Title", panel, {0.5f, 1}, {0, -38}, {184, 36}), "Well done!",
                        kButtonSize + 2, kText, true);
    title->wrap = false;
    Text(Node("Subtitle", panel, {0.5f, 1}, {0, -64}, {180, 20}), "Picture complete", kBodySize - 2,
         kTextMuted);
    screen->labelStats =
        Text(Node("Stats", panel, {0.5f, 1}, {0, -88}, {180, 20}), "", kBodySize - 2, kText, true);
    screen->labelStats->wrap = false;
    // Filled by the records: the best time and moves for this picture and piece count.
    Label* record =
        Text(Node("Record", panel, {0.5f, 1}, {0, -110}, {180, 18}), "", kSmallSize, kTextMuted);
    record->wrap = false;

    ButtonColumn(panel,
                 {
                     {"Btn_NextPic", "Next picture", "NextPic", kAccent},
                     {"Btn_Replay", "Replay", "Replay", kSecondary},
                     {"Btn_GameMenu", "Game menu", "BackGameMenu", kSecondary},
                     {"Btn_MainMenu", "Main menu", "BackMainMenu", kSecondary},
                 },
                 "Win_GameOver", -130, {160, 46});
    return root;
}

} // namespace tess::content
