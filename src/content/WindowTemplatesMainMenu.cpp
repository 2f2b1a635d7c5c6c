#include "content/Authored.h"
#include "content/Palette.h"
#include "content/Pictures.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/Win_MainMenu.h"

namespace tess::content {

using namespace palette;

Object* BuildMainMenu() {
    Object* root = Stretched("Win_MainMenu", nullptr);
    Fill(root, kBackground);
    WindowRoot(root);
    root->AddComponent<Win_MainMenu>();

    Text(Node("Title", root, {0.5f, 1}, {0, -44}, {500, 56}), "Tessera", kTitleSize + 6, kText,
         true);
    Text(Node("Subtitle", root, {0.5f, 1}, {0, -82}, {500, 24}), "Choose a puzzle", kBodySize,
         kTextMuted);

    const float cardW = 196, cardH = 228, gap = 20;
    float x = -(cardW + gap);
    for (const KindInfo& kind : kKinds) {
        Object* card = Node(kind.button, root, {0.5f, 0.5f}, {x, -38}, {cardW, cardH});
        MakeButton(card, "", "Win_MainMenu", "SelectGame", kPanelLight, kButtonSize, kind.id);
        card->GetComponent<ImageWidget>()->cornerRadius = kPanelRadius;

        Object* preview = Node("Preview", card, {0.5f, 1}, {0, -78}, {176, 132});
        Fill(preview, kPanel, 10, false);
        const auto& pictures = KindPictures(kind.pictures);
        if (!pictures.empty()) {
            ImageWidget* img = Fill(Stretched("Picture", preview), kText, 10, false);
            img->picture = pictures.front();
            img->preserveAspect = true;
        }
        Text(Node("Name", card, {0.5f, 0}, {0, 58}, {180, 32}), kind.title, kButtonSize, kText,
             true);
        Text(Node("Blurb", card, {0.5f, 0}, {0, 30}, {180, 20}), kind.blurb, kSmallSize,
             kTextMuted);
        Fill(Node("Accent", card, {0.5f, 0}, {0, 9}, {64, 4}), kAccent, 2, false);
        x += cardW + gap;
    }
    return root;
}

} // namespace tess::content
