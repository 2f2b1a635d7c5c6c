/*
 * Shows the time, moves and record of a finished game and fits the panel around the picture. Start
 * writes the texts once, then calls LateUpdate itself so that the panel is placed without waiting
 * for the next one. LateUpdate measures the picture anew each time, and Place picks the free area
 * where the panel can be largest. The buttons' messages end in LeaveGame.
 */
#include "ui/screens/Win_GameOver.h"

#include <algorithm>

#include "flow/PlayStats.h"
#include "platform/AdSdk.h"
#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "save/SaveKeeper.h"
#include "ui/UIRoot.h"
#include "ui/screens/LeaveGame.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/PlayingBoard.h"

namespace tess {

namespace {
constexpr float kMargin = 10;
// Below this the panel's text is too small to read; it then goes over the picture's edge instead.
constexpr float kSmallest = 0.6f;
} // namespace

void Win_GameOver::Start() {
    if (labelStats)
        labelStats->text = PlayText::Clock(PlayStats::seconds) + "  \xC2\xB7  " +
                           PlayText::Moves(PlayStats::moves);
    if (Object* record = panel ? panel->Find("Record") : nullptr)
        if (Label* label = record->GetComponent<Label>()) {
            const std::optional<Settings::Outcome> o = SaveKeeper::LastOutcome();
            // With no outcome the label is emptied, so no text from the template is left showing.
            label->text = o ? PlayText::Record(*o) : "";
        }
    UIRoot::Show(object(), 0, {});
    LateUpdate();
}

void Win_GameOver::LateUpdate() {
    Rect picture;
    const bool found = PlayingBoard::PictureOnCanvas(PlayingBoard::Find(), picture);
    // A null picture tells Place that there is nothing to avoid, and the panel gets the whole
    // room.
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
    // The banner's height is converted from pixels to canvas units and taken off the bottom. The
    // cap at top keeps the height from going negative on a very low screen.
    const float bottom = std::min(room.yMin() + banner, top);
    const Rect whole{left, bottom, right - left, top - bottom};

    struct Choice {
        Rect area;
        bool wide = false;
        float scale = -1;
    };
    // The largest scale, at most 1, at which a shape fits with a margin on every side. An area 168
    // by 400 gives kTall 148 / 188, about 0.79, and kWide 148 / 356, about 0.42, so the column
    // wins there.
    auto fit = [](const Rect& r, Vec2 size) {
        return std::min(
            {1.0f, (r.width - 2 * kMargin) / size.x, (r.height - 2 * kMargin) / size.y});
    };
    auto consider = [&](Choice& best, const Rect& area) {
        if (area.width <= 0 || area.height <= 0) return;
        for (bool wide : {false, true}) {
            const float s = fit(area, wide ? kWide : kTall);
            // Only a strictly better scale replaces the best, so on a tie the column beats the
            // two-by-two shape and an earlier area beats a later one.
            if (s > best.scale) best = Choice{area, wide, s};
        }
    };
    Choice best;
    if (!picture) {
        consider(best, whole);
    } else {
        // The four areas in order: right of the picture, left, below and above. Y grows upwards. A
        // picture that reaches an edge leaves no size on that side, and consider skips it.
        consider(best, {picture->xMax(), bottom, right - picture->xMax(), top - bottom});
        consider(best, {left, bottom, picture->xMin() - left, top - bottom});
        consider(best, {left, bottom, right - left, picture->yMin() - bottom});
        consider(best, {left, picture->yMax(), right - left, top - picture->yMax()});
        if (best.scale < kSmallest) {
            // No room beside the picture: readable, over its right edge, above the banner.
            Choice over;
            consider(over, whole);
            over.scale = std::max(kSmallest, over.scale);
            // The area is just the panel and its margins, set against the right edge. If the
            // column fits at full size, w is 188 + 20 = 208, and centring it there leaves 10 units
            // free at the right.
            const float w = (over.wide ? kWide : kTall).x * over.scale + 2 * kMargin;
            over.area = Rect{right - w, bottom, w, top - bottom};
            best = over;
        }
    }
    const Vec2 size = best.wide ? kWide : kTall;
    rect->sizeDelta = size;
    // Two columns of buttons, or one.
    const char* const buttons[] = {"Btn_NextPic", "Btn_Replay", "Btn_GameMenu", "Btn_MainMenu"};
    for (int i = 0; i < 4; ++i) {
        Object* b = panel->Find(buttons[i]);
        RectNode* br = b ? b->GetComponent<RectNode>() : nullptr;
        if (!br) continue;
        // Two by two, the buttons stand at x -86 and 86 in rows at y -150 and -198. In a column
        // they go down from -150 in steps of 48 to -294.
        br->anchoredPosition =
            best.wide ? Vec3((i % 2 == 0 ? -1.0f : 1.0f) * 86, -150.0f - 48 * (i / 2), 0)
                      : Vec3(0, -150.0f - 48 * i, 0);
    }
    // An area smaller than its margins gives a scale below zero, which would mirror the panel; the
    // floor keeps it positive.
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
