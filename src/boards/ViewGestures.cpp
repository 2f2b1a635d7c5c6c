#include "boards/ViewGestures.h"

#include <algorithm>
#include <cmath>

#include "boards/PlayView.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace tess {
namespace {

constexpr float kWheelStep = 1.2f;     // zoom factor of one wheel step
constexpr float kKeyStep = 1.5f;       // of one press of + or -
constexpr float kDoubleTapStep = 2.0f; // of a double tap on empty table
constexpr double kDoubleTapSeconds = 0.35;
// Screen share at the free screen's edges where a held piece scrolls the view, and the speed at
// the very edge, in free screens per second.
constexpr float kEdgeShare = 0.05f;
constexpr float kEdgeSpeed = 0.8f;

// Pixels a finger or the mouse may stray and still count as the same spot: about 4 mm.
float SameSpot() {
    const float dpi = Screen::dpi > 0 ? Screen::dpi : 160;
    return dpi * 0.16f;
}

float Distance(Vec3 a, Vec3 b) {
    return Vec3(a.x - b.x, a.y - b.y, 0).Length();
}

// How far into the edge band the point lies along one axis, from 0 (outside it) to 1 (at the
// edge or beyond), negative at the low edge.
float EdgeDepth(float p, float lo, float hi, float band) {
    if (!(band > 0)) return 0;
    if (p < lo + band) return -std::min(1.0f, (lo + band - p) / band);
    if (p > hi - band) return std::min(1.0f, (p - (hi - band)) / band);
    return 0;
}

} // namespace

void ViewGestures::Update(PlayView& view, const Frame& f) {
    Pinch(view);
    if (pinching_) {
        panning_ = false;
        return;
    }
    const Vec3 pointer = Input::mousePosition();
    if (const float steps = Input::WheelSteps(); steps != 0)
        view.ZoomAbout(pointer, std::pow(kWheelStep, steps));
    if (Input::GetKeyDown(Key::Plus)) view.ZoomBy(kKeyStep);
    if (Input::GetKeyDown(Key::Minus)) view.ZoomBy(1 / kKeyStep);
    if (Input::GetKeyDown(Key::Zero)) view.ShowWhole();

    // Let go while the board took no input (paused): the pointer's travel since is no drag.
    if (panning_ && !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) panning_ = false;
    if (f.pressOnTable) TableTap(view, pointer);
    if (panning_) {
        // The release's own movement counts too; a drag is no tap.
        view.PanBy(pointer - panFrom_);
        panFrom_ = pointer;
        if (Distance(pointer, pressedAt_) > SameSpot()) tapTime_ = -1;
        if (!Input::GetMouseButton(0)) panning_ = false;
    }
    if (f.holding) EdgeScroll(view, pointer);
}

void ViewGestures::Pinch(PlayView& view) {
    const auto& touches = Input::Touches();
    if (touches.size() < 2) {
        pinching_ = false;
        return;
    }
    const Vec3 a = touches[0].pos, b = touches[1].pos;
    const Vec3 mid((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0);
    const float distance = std::max(Distance(a, b), 1.0f);
    if (!pinching_) {
        // The frame the second finger lands changes nothing: a piece in hand is put down where
        // it is first.
        pinching_ = true;
        tapTime_ = -1;
        pinchDistance_ = distance;
        pinchZoom_ = view.view.zoom;
        pinchWorld_ = view.ScreenToWorld(mid);
        return;
    }
    view.PlaceUnder(pinchWorld_, mid, pinchZoom_ * distance / pinchDistance_);
}

void ViewGestures::TableTap(PlayView& view, Vec3 pointer) {
    panning_ = true;
    panFrom_ = pressedAt_ = pointer;
    const bool second = tapTime_ >= 0 && Time::time - tapTime_ <= kDoubleTapSeconds &&
                        Distance(pointer, tapAt_) <= SameSpot();
    if (!second) {
        tapTime_ = Time::time;
        tapAt_ = pointer;
        return;
    }
    tapTime_ = -1;
    // At the closest zoom a double tap goes back to the whole table.
    if (view.view.zoom >= view.MaxZoom() * 0.999f)
        view.ShowWhole();
    else
        view.ZoomAbout(pointer, kDoubleTapStep);
}

void ViewGestures::EdgeScroll(PlayView& view, Vec3 pointer) {
    const Rect free = PlayView::FreeScreen(view.topReserve);
    const float dx = EdgeDepth(pointer.x, free.xMin(), free.xMax(), free.width * kEdgeShare);
    const float dy = EdgeDepth(pointer.y, free.yMin(), free.yMax(), free.height * kEdgeShare);
    if (dx == 0 && dy == 0) return;
    const float step = kEdgeSpeed * Time::deltaTime;
    // The view moves towards the edge: the world moves the other way under the pointer.
    view.PanBy(Vec3(-dx * step * free.width, -dy * step * free.height, 0));
}

} // namespace tess
