#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace tess {

class Camera;

// What the main camera shows, as one value in world units: how many times closer than the fit of
// the whole table it looks (1: the whole table) and the world point at the middle of the part of
// the screen where the board is seen. Gestures change it; the drawing, the scene dump (through
// the camera's orthographicSize and position) and the saved game read it.
struct CameraView {
    float zoom = 1;
    Vec2 centre;
    bool operator==(const CameraView&) const = default;
};

// Fits the main camera (the one it sits on) so that the table, the picture's place and the bands
// the pieces lie in, shows whole at zoom 1 in the part of the screen that the banner at the
// bottom and the board's row of controls at the top leave free, at any screen shape, and again
// whenever the screen, its canvas scale, the banner or the table changes. On top of that fit it
// keeps the view (zoom and centre) within its limits: from the whole table to about four pieces
// across the free part's shorter side, never more than half a screen off the table.
class PlayView : public ComponentOf<PlayView> {
  public:
    static constexpr const char* kTypeName = "PlayView";

    // The picture's place and the bands beside it where the jigsaw scatters its pieces and the
    // logic board offers them (for pictures up to about 500 units wide), as half sizes.
    static constexpr float kScatterHalfWidth = 604, kScatterHalfHeight = 340;
    static inline const Vec2 kScatterArea{kScatterHalfWidth, kScatterHalfHeight};
    // The table that zoom 1 fits, in world units; each board sets its own when it is built.
    static inline const Rect kScatterTable{-kScatterHalfWidth, -kScatterHalfHeight,
                                           2 * kScatterHalfWidth, 2 * kScatterHalfHeight};

    Rect table = kScatterTable;
    // A piece's width and height in world units: they set the closest zoom (none: no zoom).
    Vec2 pieceSize;
    // Canvas units kept free at the top of the screen for the board's controls.
    float topReserve = 0;
    CameraView view;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fields(FieldVisitor& v) override;

    // The main camera's PlayView, or none.
    static PlayView* Main();

    // A new table (a board built, or its table grown); the view stays, within the new limits.
    void SetTable(const Rect& worldTable);
    // Puts the view within its limits and the camera where it shows it.
    void SetView(CameraView v);
    // Back to the whole table.
    void ShowWhole();
    // Zooms by the factor about the screen point (pixels, y up): the world point under it stays.
    void ZoomAbout(Vec3 screenPoint, float factor);
    // Sets the zoom and puts the world point under the screen point.
    void PlaceUnder(Vec2 world, Vec3 screenPoint, float zoom);
    // Zooms by the factor about the middle of the free screen.
    void ZoomBy(float factor);
    // The world point (x, y) that the view shows at the screen point.
    Vec2 ScreenToWorld(Vec3 screenPoint);
    // Moves the view with a drag of so many pixels: the world under the pointer moves with it.
    void PanBy(Vec3 screenDelta);
    float MaxZoom();
    // World units per screen pixel at the whole-table fit and at the view.
    float FitUnitsPerPixel();
    float UnitsPerPixel() { return FitUnitsPerPixel() / view.zoom; }
    // Where a world point shows at the whole-table fit, whatever the view (pixels, y up): for
    // what is laid out around the table, not around the zoomed view.
    Vec3 FitWorldToScreen(Vec3 world);

    // Refits the camera when anything it depends on changed since the last fit.
    void Fit();

    // The screen rectangle (pixels, origin bottom-left) in which the board is seen: above the
    // banner and below the controls' row.
    static Rect FreeScreen(float topReserve);
    // What the main camera shows of the world in that rectangle, in world units (after a refit
    // of the main camera when it carries a PlayView). Without a main camera: an empty rectangle.
    static Rect VisibleWorld();
    // The same at the whole-table fit, whatever the zoom: the table the pieces are kept on.
    static Rect TableWorld();

  private:
    CameraView Clamped(CameraView v);
    void Apply();

    int screenW_ = 0, screenH_ = 0, banner_ = -1;
    float canvas_ = -1;
    Rect fitted_;    // the table of the last fit
    float unit_ = 1; // world units per pixel at the fit
    Rect free_;      // the free screen at the last fit
};

} // namespace tess
