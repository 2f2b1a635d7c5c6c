#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Win_GameOver.h"

namespace tess::content {

using namespace palette;

// A dialog beside the finished board: the whole picture, the player's reward, stays in view to its
// left (the boards keep their picture in the middle or, for the logic board, left of it).
Object* BuildGameOver() {
    const Vec2 size{188, 280};
    Object* root = Node("Win_GameOver", nullptr, {1, 0.5f}, {-14 - size.x / 2, 14}, size);
    Fill(root, kPanelLight, kPanelRadius);
    WindowRoot(root);
    root->AddComponent<Animator>();
    root->AddComponent<Win_GameOver>();

    Fill(Node("Stripe", root, {0.5f, 1}, {0, -10}, {56, 5}), kAccent, 2.5f, false);
    Label* title = Text(Node("Title", root, {0.5f, 1}, {0, -38}, {184, 36}), "Well done!",
                        kButtonSize + 2, kText, true);
    title->wrap = false;
    Text(Node("Subtitle", root, {0.5f, 1}, {0, -64}, {180, 20}), "Picture complete", kBodySize - 2,
         kTextMuted);
    // The best time and fewest moves for this picture and piece count (filled by the window).
    Text(Node("Record", root, {0.5f, 1}, {0, -87}, {180, 32}), "", kSmallSize, kAccent, true);

    const Vec2 button{160, 38};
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
    float y = -124;
    for (const Entry& e : entries) {
        Object* obj = Node(e.name, root, {0.5f, 1}, {0, y}, button);
        MakeButton(obj, e.caption, "Win_GameOver", e.op, e.color, kButtonSize - 6);
        y -= button.y + 6;
    }
    return root;
}

} // namespace tess::content
