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

    const Vec2 button{160, 40};
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
        Color color;
    };
    const Entry entries[] = {
        {"Btn_NextPic", "Next picture", "NextPic", kAccent},
        {"Btn_Replay", "Replay", "Replay", kSecondary},
        {"Btn_GameMenu", "Game menu", "BackGameMenu", kSecondary},
        {"Btn_MainMenu", "Main menu", "BackMainMenu", kSecondary},
    };
    float y = -150;
    for (const Entry& e : entries) {
        Object* obj = Node(e.name, panel, {0.5f, 1}, {0, y}, button);
        MakeButton(obj, e.caption, "Win_GameOver", e.op, e.color, kButtonSize - 6);
        y -= button.y + 8;
    }
    return root;
}

} // namespace tess::content
