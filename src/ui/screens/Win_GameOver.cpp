#include "ui/screens/Win_GameOver.h"

#include <algorithm>

#include "flow/PlayStats.h"
#include "platform/AdSdk.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "save/SaveKeeper.h"
#include "ui/ShapeLayout.h"
#include "ui/UIRoot.h"
#include "ui/screens/LeaveGame.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/PlayingBoard.h"

namespace tess {

namespace {
constexpr float kMargin = 10;
// Below this the panel's text is too small to read; it then goes over the picture's edge instead.
constexpr float kSmallest = 0.6f;
// The buttons at full size: in the column or two by two, and two by two upright.
constexpr Vec2 kButton{160, 46};
constexpr Vec2 kButtonUpright{142, 58};

// Nor may its buttons come under about 7 mm: 44 pixels at 160 dpi, the density taken where the
// screen's is unknown.
float Smallest(float unit, float buttonHeight) {
    const float dpi = Screen::dpi > 0 ? Screen::dpi : 160;
    return std::max(kSmallest, 44 * dpi / 160 / (buttonHeight * unit));
}
} // namespace

void Win_GameOver::Start() {
    if (labelStats)
        labelStats->text = PlayText::Clock(PlayStats::seconds) + "  \xC2\xB7  " +
                           PlayText::Moves(PlayStats::moves);
    if (Object* record = panel ? panel->Find("Record") : nullptr)
        if (Label* label = record->GetComponent<Label>()) {
            const std::optional<Settings::Outcome> o = SaveKeeper::LastOutcome();
            label->text = o ? PlayText::Record(*o) : "";
        }
    UIRoot::Show(object(), 0, {});
    LateUpdate();
}

void Win_GameOver::LateUpdate() {
    Rect picture;
    const bool found = PlayingBoard::PictureOnCanvas(PlayingBoard::Find(), picture);
    Place(found ? &picture : nullptr);
}

void Win_GameOver::Place(const Rect* picture) {
    RectNode* own = object()->GetComponent<RectNode>();
    RectNode* rect = panel ? panel->GetComponent<RectNode>() : nullptr;
    if (!own || !rect) return;
    const Rect room = own->LocalRect();
    const float unit = UIRoot::size > 0 ? UIRoot::size : 1;
    const float banner =
        static_cast<float>(ads::AdSize::AnchoredAdaptiveLandscape(Screen::width).height) / unit;
    const float left = room.xMin(), right = room.xMax(), top = room.yMax();
    const float bottom = std::min(room.yMin() + banner, top);
    const Rect whole{left, bottom, right - left, top - bottom};

    enum class Shape { Tall, Wide, Upright };
    auto sizeOf = [](Shape s) {
        return s == Shape::Tall ? kTall : s == Shape::Wide ? kWide : kUpright;
    };
    struct Choice {
        Rect area;
        Shape shape = Shape::Tall;
        float scale = -1;
    };
    auto fit = [](const Rect& r, Vec2 size) {
        return std::min(
            {1.0f, (r.width - 2 * kMargin) / size.x, (r.height - 2 * kMargin) / size.y});
    };
    const bool upright = ShapeLayout::Tall();
    auto consider = [&](Choice& best, const Rect& area) {
        if (area.width <= 0 || area.height <= 0) return;
        for (Shape shape : {Shape::Tall, Shape::Wide, Shape::Upright}) {
            if ((shape == Shape::Upright) != upright) continue;
            const float s = fit(area, sizeOf(shape));
            if (s > best.scale) best = Choice{area, shape, s};
        }
    };
    Choice best;
    if (!picture) {
        consider(best, whole);
    } else {
        consider(best, {picture->xMax(), bottom, right - picture->xMax(), top - bottom});
        consider(best, {left, bottom, picture->xMin() - left, top - bottom});
        consider(best, {left, bottom, right - left, picture->yMin() - bottom});
        consider(best, {left, picture->yMax(), right - left, top - picture->yMax()});
        if (best.scale < kSmallest) {
            // No room beside the picture: readable, over its right edge, above the banner.
            Choice over;
            consider(over, whole);
            over.scale = std::max(kSmallest, over.scale);
            const float w = sizeOf(over.shape).x * over.scale + 2 * kMargin;
            over.area = Rect{right - w, bottom, w, top - bottom};
            best = over;
        }
        // Buttons too small for a finger: at the screen's right edge they may keep their size
        // and still leave the whole picture in view (a phone held sideways).
        auto smallestFor = [unit](Shape s) {
            return Smallest(unit, (s == Shape::Upright ? kButtonUpright : kButton).y);
        };
        for (Shape shape : {Shape::Tall, Shape::Wide, Shape::Upright}) {
            if (best.scale >= smallestFor(best.shape) || (shape == Shape::Upright) != upright)
                continue;
            const float smallest = smallestFor(shape);
            const Vec2 size = sizeOf(shape) * smallest;
            const float w = size.x + 2 * kMargin;
            const bool clear = right - w + kMargin >= picture->xMax() && size.y <= top - bottom;
            if (!clear) continue;
            best = Choice{Rect{right - w, bottom, w, top - bottom}, shape, smallest};
            break; // the column first: the narrower, the farther from the picture
        }
    }
    rect->sizeDelta = sizeOf(best.shape);
    // Upright the panel often has only the room above or below a large picture and shrinks: its
    // small lines are drawn larger there.
    const bool big = best.shape == Shape::Upright;
    const struct {
        const char* name;
        float wide, upright;
    } lines[] = {{"Subtitle", 16, 18}, {"Stats", 16, 18}, {"Record", 14, 17}};
    for (const auto& line : lines)
        if (Object* o = panel->Find(line.name))
            if (Label* text = o->GetComponent<Label>())
                text->fontSize = big ? line.upright : line.wide;
    // One column of buttons, two by two, or two by two with buttons for a thumb.
    const char* const buttons[] = {"Btn_NextPic", "Btn_Replay", "Btn_GameMenu", "Btn_MainMenu"};
    for (int i = 0; i < 4; ++i) {
        Object* b = panel->Find(buttons[i]);
        RectNode* br = b ? b->GetComponent<RectNode>() : nullptr;
        if (!br) continue;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        switch (best.shape) {
        case Shape::Tall:
            br->anchoredPosition = Vec3(0, -153.0f - 52 * i, 0);
            break;
        case Shape::Wide:
            br->anchoredPosition = Vec3(side * 86, -153.0f - 52 * (i / 2), 0);
            break;
        case Shape::Upright:
            br->anchoredPosition = Vec3(side * 75, -160.0f - 70 * (i / 2), 0);
            break;
        }
        br->sizeDelta = big ? kButtonUpright : kButton;
        if (Object* caption = b->Find("Label"))
            if (Label* text = caption->GetComponent<Label>()) text->fontSize = big ? 18.0f : 20.0f;
    }
    const float scale = std::max(best.scale, 0.1f);
    panel->localScale = {scale, scale, 1};
    rect->anchoredPosition = {best.area.x + best.area.width / 2, best.area.y + best.area.height / 2,
                              0};
}

void Win_GameOver::Replay() {
    LeaveGame::Replay(object());
}

void Win_GameOver::NextPic() {
    LeaveGame::NextPic(object());
}

void Win_GameOver::BackGameMenu() {
    LeaveGame::BackGameMenu();
}

void Win_GameOver::BackMainMenu() {
    LeaveGame::BackMainMenu();
}

void Win_GameOver::Fields(FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("labelStats", labelStats);
}

bool Win_GameOver::OnMessage(std::string_view op, const Args*) {
    if (op == "Replay") {
        Replay();
    } else if (op == "NextPic") {
        NextPic();
    } else if (op == "BackGameMenu") {
        BackGameMenu();
    } else if (op == "BackMainMenu") {
        BackMainMenu();
    } else {
        return false;
    }
    return true;
}

} // namespace tess
