/*
 * Builds the title scene from nothing: a canvas with its components, the main camera, a background
 * and the title screen. Everything visible hangs from the canvas; the title, the strip of pictures
 * and the play button hang from one node of fixed design size, so they scale together.
 */
#include "content/Authored.h"
#include "content/Palette.h"
#include "content/Pictures.h"
#include "content/WindowTemplatesKit.h"
#include "flow/Bntplay.h"
#include "flow/showinter.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "ui/screens/FitInParent.h"
#include "util/Thumbnails.h"

namespace tess::content {

using namespace palette;

void BuildStartScene(Scene&) {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectNode>()->Stretch();
    canvas->AddComponent<Bntplay>();
    canvas->AddComponent<showinter>();

    Object* camera = Object::Create("Main Camera");
    camera->localPosition = {0, 0, -10};
    auto* cam = camera->AddComponent<Camera>();
    cam->isMain = true;
    cam->orthographicSize = 340;
    cam->background = kBackground;

    // Stretched over the canvas itself, not the scaled title node, so it covers the screen at any
    // shape; created first, it lies beneath the title.
    Fill(Stretched("Background", canvas), kBackground);

    // The title screen is laid out on the game windows' design canvas and scaled to the screen.
    Object* title =
        Node("TitleScreen", canvas, {0.5f, 0.5f}, {0, 0}, {kCanvasWidth, kCanvasHeight});
    title->AddComponent<FitInParent>()->upscale = true;

    Text(Node("Title", title, {0.5f, 0.5f}, {0, 110}, {600, 84}), "Tessera", kHeroSize, kText,
         true);
    Text(Node("Subtitle", title, {0.5f, 0.5f}, {0, 58}, {600, 26}),
         "Jigsaw, logic and mosaic picture puzzles", kBodySize + 2, kTextMuted);

    // A strip of the game's pictures, one from each kind in turn.
    const char* kinds[] = {"jigsaw", "logic", "mosaic"};
    const Vec2 thumb{100, 75};
    const float gap = 10;
    const int count = 5;
    // Centres the strip on x = 0: five thumbs at a step of 110 start at -220 and end at 220.
    float x = -(count - 1) * (thumb.x + gap) / 2;
    for (int i = 0; i < count; ++i, x += thumb.x + gap) {
        const auto& pictures = KindPictures(kinds[i % 3]);
        Object* frame = Node("Picture", title, {0.5f, 0.5f}, {x, -18}, thumb);
        ImageWidget* img = Fill(frame, kPanelLight, 8, false);
        // Advances once per round of the three kinds: i = 0 to 2 take picture 0, i = 3 and 4 take
        // picture 1 of jigsaw and logic. A kind with too few pictures leaves its frame as a plain
        // panel.
        size_t pick = static_cast<size_t>(i / 3);
        if (pick < pictures.size()) {
            img->picture = Thumbnails::Of(pictures[pick]);
            img->picture->Prefetch();
            // The colour tints the picture, so the panel colour has to give way to kText.
            img->color = kText;
            img->preserveAspect = true;
        }
    }

    Object* play = Node("Btn_Play", title, {0.5f, 0.5f}, {0, -112}, {230, 62});
    MakeButton(play, "Play", "Bntplay", "Firstone", kAccent, kTitleSize - 6);
}

} // namespace tess::content
