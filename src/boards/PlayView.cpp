#include "boards/PlayView.h"

#include <algorithm>

#include "platform/AdSdk.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/Screen.h"
#include "ui/UIRoot.h"

namespace tess {
namespace {

float CanvasScale() {
    return UIRoot::size > 0 ? UIRoot::size : 1.0f;
}

} // namespace

void PlayView::Fields(FieldVisitor& v) {
    v.Field("halfSize", halfSize);
    v.Field("topReserve", topReserve);
}

Rect PlayView::FreeScreen(float topReserve) {
    const float w = float(std::max(Screen::width, 1)), h = float(std::max(Screen::height, 1));
    float bottom = float(ads::BottomStripHeight());
    float top = topReserve * CanvasScale();
    // On a very flat screen the strips may not take more than half of it between them.
    if (bottom + top > h * 0.5f) {
        const float f = h * 0.5f / (bottom + top);
        bottom *= f;
        top *= f;
    }
    return Rect{0, bottom, w, h - bottom - top};
}

void PlayView::Fit() {
    Camera* cam = object() ? object()->GetComponent<Camera>() : nullptr;
    if (!cam || Screen::width <= 0 || Screen::height <= 0) return;
    const int banner = ads::BottomStripHeight();
    const float canvas = CanvasScale();
    if (Screen::width == screenW_ && Screen::height == screenH_ && banner == banner_ &&
        canvas == canvas_ && halfSize.x == fitted_.x && halfSize.y == fitted_.y)
        return;
    fitted_ = halfSize;
    screenW_ = Screen::width;
    screenH_ = Screen::height;
    banner_ = banner;
    canvas_ = canvas;
    const Rect free = FreeScreen(topReserve);
    // World units per pixel: the larger of what the width and the free height need.
    const float u = std::max(2 * halfSize.x / free.width, 2 * halfSize.y / free.height);
    cam->orthographicSize = float(Screen::height) * u * 0.5f;
    // The play area's centre goes to the centre of the free rectangle.
    const float centreY = free.y + free.height * 0.5f;
    Vec3 p = object()->localPosition;
    p.x = 0;
    p.y = -(centreY - float(Screen::height) * 0.5f) * u;
    object()->localPosition = p;
}

Rect PlayView::VisibleWorld() {
    Camera* cam = Camera::main();
    if (!cam) return Rect{};
    float topReserve = 0;
    if (auto* view = cam->object()->GetComponent<PlayView>()) {
        view->Fit();
        topReserve = view->topReserve;
    }
    const Rect free = FreeScreen(topReserve);
    const Vec3 a = cam->ScreenToWorld(Vec3(free.xMin(), free.yMin(), 0));
    const Vec3 b = cam->ScreenToWorld(Vec3(free.xMax(), free.yMax(), 0));
    return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
}

} // namespace tess
