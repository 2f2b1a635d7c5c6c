#include "content/Authored.h"
#include "content/FullScreenButton.h"
#include "content/Palette.h"
#include "content/Pictures.h"
#include "content/WindowTemplatesKit.h"
#include "platform/Texture.h"
#include "ui/screens/Win_MainMenu.h"
#include "util/Thumbnails.h"

namespace tess::content {

using namespace palette;

Object* BuildMainMenu() {
    Object* root = Stretched("Win_MainMenu", nullptr);
    Fill(root, kBackground);
    WindowRoot(root);
    AddFullScreenButton(root);
    root->AddComponent<Win_MainMenu>();
    Object* body = Body(root);

    Text(Node("Title", body, {0.5f, 1}, {0, -32}, {500, 52}), "Tessera", kTitleSize + 4, kText,
         true);
    Text(Node("Subtitle", body, {0.5f, 1}, {0, -66}, {500, 24}), "Choose a puzzle", kBodySize,
         kTextMuted);

    // Shown only while a saved game can be continued (Win_MainMenu decides at its start).
    Object* resume = Node("Btn_Continue", body, {0.5f, 1}, {0, -104}, {200, 46});
    MakeButton(resume, "Continue", "Win_MainMenu", "Continue", kAccent, kBodySize);
    resume->SetActive(false);

    const float cardW = 196, cardH = 206, gap = 20;
    float x = -(cardW + gap);
    for (const KindInfo& kind : kKinds) {
        Object* card =
            Node(kind.button, body, {0.5f, 0.5f}, {x, -kBannerReserve / 2 - 14}, {cardW, cardH});
        MakeButton(card, "", "Win_MainMenu", "SelectGame", kPanelLight, kButtonSize, kind.id);
        card->GetComponent<ImageWidget>()->cornerRadius = kPanelRadius;

        Object* preview = Node("Preview", card, {0.5f, 1}, {0, -12 - 129 / 2.0f}, {172, 129});
        Fill(preview, kPanel, 10, false);
        const auto& pictures = KindPictures(kind.pictures);
        if (!pictures.empty()) {
            ImageWidget* img = Fill(Stretched("Picture", preview), kText, 10, false);
            img->picture = Thumbnails::Of(pictures.front());
            img->picture->Prefetch();
            img->preserveAspect = true;
        }
        Text(Node("Name", card, {0.5f, 0}, {0, 44}, {180, 30}), kind.title, kButtonSize, kText,
             true);
        Text(Node("Blurb", card, {0.5f, 0}, {0, 20}, {180, 18}), kind.blurb, kSmallSize,
             kTextMuted);
        x += cardW + gap;
    }

    // Upright: the title on top, then the kind cards stacked, each its picture beside its name.
    TallBody(root);
    Tall(root, "Body/Title", At({0.5f, 1}, {0, -56}, {300, 60}, kTitleSize + 8));
    Tall(root, "Body/Subtitle", At({0.5f, 1}, {0, -100}, {300, 28}, kBodySize + 2));
    Tall(root, "Body/Btn_Continue", At({0.5f, 1}, {0, -150}, {240, 56}));
    TallFont(root, "Body/Btn_Continue/Label", kBodySize + 4);
    const float tallH = 144, tallGap = 16;
    float y = -186 - tallH / 2;
    for (const KindInfo& kind : kKinds) {
        const std::string card = std::string("Body/") + kind.button;
        Tall(root, card, At({0.5f, 1}, {0, y}, {300, tallH}));
        Tall(root, card + "/Preview", At({0, 0.5f}, {12 + 75, 0}, {150, 112}));
        Tall(root, card + "/Name", At({0, 0.5f}, {174 + 63, 20}, {118, 34}, kButtonSize));
        Tall(root, card + "/Blurb", At({0, 0.5f}, {174 + 63, -22}, {118, 44}, kSmallSize + 1));
        y -= tallH + tallGap;
    }
    return root;
}

} // namespace tess::content
