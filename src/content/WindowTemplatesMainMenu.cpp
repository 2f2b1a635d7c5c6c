/*
 * Builds the main menu as an object tree that has no parent yet and returns its root. Title,
 * subtitle and continue button hang from the body's top edge, and the cards, built in a loop over
 * kKinds, stand in a row around its middle. Buttons name their target type and operation as text,
 * and each card also carries its kind's ID as the value.
 */
#include "content/Authored.h"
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
    root->AddComponent<Win_MainMenu>();
    Object* body = Body(root);

    Text(Node("Title", body, {0.5f, 1}, {0, -38}, {500, 52}), "Tessera", kTitleSize + 4, kText,
         true);
    Text(Node("Subtitle", body, {0.5f, 1}, {0, -76}, {500, 24}), "Choose a puzzle", kBodySize,
         kTextMuted);

    // Shown only while a saved game can be continued (Win_MainMenu decides at its start).
    Object* resume = Node("Btn_Continue", body, {0.5f, 1}, {0, -108}, {190, 30});
    MakeButton(resume, "Continue", "Win_MainMenu", "Continue", kAccent, kBodySize);
    resume->SetActive(false);

    const float cardW = 196, cardH = 206, gap = 20;
    // Card centres are 216 units apart, starting at -216: three kinds land at -216, 0 and 216,
    // centred on the body. Another count of kinds needs another starting x.
    float x = -(cardW + gap);
    for (const KindInfo& kind : kKinds) {
        Object* card =
            Node(kind.button, body, {0.5f, 0.5f}, {x, -kBannerReserve / 2 - 10}, {cardW, cardH});
        MakeButton(card, "", "Win_MainMenu", "SelectGame", kPanelLight, kButtonSize, kind.id);
        card->GetComponent<ImageWidget>()->cornerRadius = kPanelRadius;

        // The centre lies 12 units plus half the height below the card's top: -12 - 64.5 = -76.5.
        // The float divisor keeps the half that 129 / 2 would drop.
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
    return root;
}

} // namespace tess::content
