/*
 * Builds a corner button out of plain filled rectangles, so it needs no picture of its own. The
 * switch component sits on the button's own node, and MakeButton is given its class and method
 * names as text, so a rename there must be repeated here.
 */
#include "content/FullScreenButton.h"

#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "ui/screens/FullScreenSwitch.h"

namespace tess::content {

using namespace palette;

void AddFullScreenButton(Object* window) {
    constexpr float kSize = 44, kMargin = 10;
    Object* button = Node("Btn_FullScreen", window, {1, 1},
                          {-kMargin - kSize / 2, -kMargin - kSize / 2}, {kSize, kSize});
    button->AddComponent<FullScreenSwitch>();
    MakeButton(button, "", "FullScreenSwitch", "ToggleFullScreen", kSecondary, kBodySize);
    // Four corner marks, each an arm along and an arm across.
    constexpr float kArm = 11, kThick = 3, kInset = 11;
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            // Corners lie at 22 - 11 = 11 from the centre. Each arm shifts inward by (11 - 3) / 2
            // = 4, so both span 1.5 to 12.5 and their outer edges meet flush.
            const Vec2 corner{sx * (kSize / 2 - kInset), sy * (kSize / 2 - kInset)};
            const std::string n = std::to_string(i++);
            Fill(Node("Mark" + n + "a", button, {0.5f, 0.5f},
                      {corner.x - sx * (kArm - kThick) / 2, corner.y}, {kArm, kThick}),
                 kText, 0, false);
            Fill(Node("Mark" + n + "b", button, {0.5f, 0.5f},
                      {corner.x, corner.y - sy * (kArm - kThick) / 2}, {kThick, kArm}),
                 kText, 0, false);
        }
}

} // namespace tess::content
