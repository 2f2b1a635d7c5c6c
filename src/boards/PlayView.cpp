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

// The closest zoom shows this many pieces across the free screen's shorter side.
constexpr float kPiecesAcrossAtClosest = 4;

Vec2 Centre(const Rect& r) {
    return Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// The view's centre on one axis: within the table (from lo to hi), so the view never leaves it by
// more than half a screen, and the closer to the table's middle the farther out the view is, down
// to the middle itself for the whole table. The reach grows with the zoom just so fast that a
// zoom in about any point of the table keeps that point under the pointer exactly.
float ClampAxis(float c, float lo, float hi, float zoom) {
    const float middle = (lo + hi) * 0.5f;
    const float reach = std::max(0.0f, (hi - lo) * 0.5f * (1 - 1 / zoom));
    return std::clamp(c, middle - reach, middle + reach);
}

} // namespace

void PlayView::Fields(FieldVisitor& v) {
    v.Field("table", table);
    v.Field("pieceSize", pieceSize);
    v.Field("topReserve", topReserve);
    v.Field("zoom", view.zoom);
    v.Field("centre", view.centre);
}

PlayView* PlayView::Main() {
    Camera* cam = Camera::main();
    return cam ? cam->object()->GetComponent<PlayView>() : nullptr;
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
        canvas == canvas_ && table == fitted_)
        return;
    fitted_ = table;
    screenW_ = Screen::width;
    screenH_ = Screen::height;
    banner_ = banner;
    canvas_ = canvas;
    free_ = FreeScreen(topReserve);
    // World units per pixel: the larger of what the width and the free height need.
    unit_ = std::max(table.width / free_.width, table.height / free_.height);
    if (!(unit_ > 0)) unit_ = 1;
    // A resize or a turn keeps the zoom and the centre as far as the new limits let them be.
    view = Clamped(view);
    Apply();
}

void PlayView::Apply() {
    Camera* cam = object() ? object()->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    const float u = unit_ / view.zoom;
    cam->orthographicSize = float(Screen::height) * u * 0.5f;
    // The view's centre goes to the centre of the free rectangle.
    const Vec2 freeCentre = Centre(free_);
    Vec3 p = object()->localPosition;
    p.x = view.centre.x - (freeCentre.x - float(Screen::width) * 0.5f) * u;
    p.y = view.centre.y - (freeCentre.y - float(Screen::height) * 0.5f) * u;
    object()->localPosition = p;
}

float PlayView::MaxZoom() {
    Fit();
    const bool across = free_.width <= free_.height;
    const float side = across ? pieceSize.x : pieceSize.y;
    if (!(side > 0)) return 1;
    const float shorter = std::min(free_.width, free_.height) * unit_;
    return std::max(1.0f, shorter / (kPiecesAcrossAtClosest * side));
}

CameraView PlayView::Clamped(CameraView v) {
    if (!(v.zoom >= 1)) v.zoom = 1; // also a zoom that is not a number
    v.zoom = std::min(v.zoom, MaxZoom());
    if (!(v.centre.x == v.centre.x) || !(v.centre.y == v.centre.y)) v.centre = Centre(table);
    v.centre.x = ClampAxis(v.centre.x, table.xMin(), table.xMax(), v.zoom);
    v.centre.y = ClampAxis(v.centre.y, table.yMin(), table.yMax(), v.zoom);
    return v;
}

void PlayView::SetTable(const Rect& worldTable) {
    table = worldTable;
    Fit();
}

void PlayView::SetView(CameraView v) {
    Fit();
    view = Clamped(v);
    Apply();
}

void PlayView::ShowWhole() {
    SetView(CameraView{1, Centre(table)});
}

Vec2 PlayView::ScreenToWorld(Vec3 screenPoint) {
    const float u = UnitsPerPixel(); // after a refit
    const Vec2 freeCentre = Centre(free_);
    return Vec2(view.centre.x + (screenPoint.x - freeCentre.x) * u,
                view.centre.y + (screenPoint.y - freeCentre.y) * u);
}

void PlayView::ZoomAbout(Vec3 screenPoint, float factor) {
    PlaceUnder(ScreenToWorld(screenPoint), screenPoint, view.zoom * factor);
}

void PlayView::ZoomBy(float factor) {
    Fit();
    const Vec2 c = Centre(free_);
    ZoomAbout(Vec3(c.x, c.y, 0), factor);
}

void PlayView::PlaceUnder(Vec2 world, Vec3 screenPoint, float zoom) {
    Fit();
    zoom = std::clamp(zoom, 1.0f, MaxZoom());
    const float u = unit_ / zoom;
    const Vec2 freeCentre = Centre(free_);
    SetView(CameraView{zoom, Vec2(world.x - (screenPoint.x - freeCentre.x) * u,
                                  world.y - (screenPoint.y - freeCentre.y) * u)});
}

void PlayView::PanBy(Vec3 screenDelta) {
    const float u = UnitsPerPixel();
    SetView(CameraView{view.zoom,
                       Vec2(view.centre.x - screenDelta.x * u, view.centre.y - screenDelta.y * u)});
}

float PlayView::FitUnitsPerPixel() {
    Fit();
    return unit_;
}

Vec3 PlayView::FitWorldToScreen(Vec3 world) {
    Fit();
    const Vec2 freeCentre = Centre(free_), tableCentre = Centre(table);
    return Vec3(freeCentre.x + (world.x - tableCentre.x) / unit_,
                freeCentre.y + (world.y - tableCentre.y) / unit_, 0);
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

Rect PlayView::TableWorld() {
    PlayView* view = Main();
    if (!view) return VisibleWorld();
    view->Fit();
    const Vec2 c = Centre(view->table);
    const float u = view->unit_;
    return Rect{c.x - view->free_.width * 0.5f * u, c.y - view->free_.height * 0.5f * u,
                view->free_.width * u, view->free_.height * u};
}

} // namespace tess
