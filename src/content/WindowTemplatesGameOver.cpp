#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Win_GameOver.h"

namespace tess::content {

using namespace palette;

// A centred dialog over the finished board, which stays visible around it.
Object* BuildGameOver() {
    const Vec2 size{384, 214};
    Object* root = Node("Win_GameOver", nullptr, {0.5f, 0.5f}, {0, 0}, size);
    Fill(root, kPanelLight, kPanelRadius + 4);
    WindowRoot(root);
    root->AddComponent<Animator>();
    root->AddComponent<Win_GameOver>();

    Fill(Node("Stripe", root, {0.5f, 1}, {0, -10}, {72, 5}), kAccent, 2.5f, false);
    Text(Node("Title", root, {0.5f, 1}, {0, -46}, {340, 46}), "Well done!", kTitleSize, kText,
         true);
    Text(Node("Subtitle", root, {0.5f, 1}, {0, -80}, {340, 22}), "The picture is complete",
         kBodySize, kTextMuted);

    const Vec2 button{172, 42};
    const float dx = button.x / 2 + 6;
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
        Color color;
        Vec2 pos;
    };
    const Entry entries[] = {
        {"Btn_Replay", "Replay", "Replay", kSecondary, {-dx, 78}},
        {"Btn_NextPic", "Next picture", "NextPic", kAccent, {dx, 78}},
        {"Btn_GameMenu", "Game menu", "BackGameMenu", kSecondary, {-dx, 30}},
        {"Btn_MainMenu", "Main menu", "BackMainMenu", kSecondary, {dx, 30}},
    };
    for (const Entry& e : entries) {
        Object* obj = Node(e.name, root, {0.5f, 0}, e.pos, button);
        MakeButton(obj, e.caption, "Win_GameOver", e.op, e.color, kButtonSize - 4);
    }
    return root;
}

} // namespace tess::content
