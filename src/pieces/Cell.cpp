/*
 * Derives a piece's solved position from its grid data and points a private copy of the play
 * quad's material at the piece's tile, a copy OnDestroy detaches before releasing it.
 */
#include "pieces/Cell.h"

#include "pieces/CellDraw.h"
#include "platform/Object.h"

namespace tess {

void Cell::SetData(std::shared_ptr<DC_Cell> d) {
    data = std::move(d);
    const int32_t cx = data->sizeCellX, cy = data->sizeCellY;
    const int32_t bx = data->sizeBoardX, by = data->sizeBoardY;
    const int32_t px = data->posX, py = data->posY;
    // The piece's centre relative to the board's middle, with row 0 on top: for four columns of
    // 100, column 0 lies at 50 - 200 = -150.
    rightPos =
        Vec3(float(cx * px + cx / 2 - (cx * bx) / 2), float((cy * by) / 2 - py * cy - cy / 2), 0);

    QuadRenderer* quad = mesh.Get();
    // The quad reaches half a piece beyond every edge: that margin is where the tabs are drawn.
    quad->object()->localScale = Vec3(float(2 * cx), float(2 * cy), 1);
    Material* own = material_.CopyFrom(*quad->material);
    quad->material = own;
    own->SetTextureScale("_MainTex", Vec2(1.0f / float(bx), 1.0f / float(by)));
    // Rows count from the top but v from the bottom: of four rows, row 0 starts at 0.75.
    own->SetTextureOffset("_MainTex",
                          Vec2(float(px) / float(bx), 1.0f - float(py + 1) / float(by)));
}

void Cell::OnDestroy() {
    if (!material_.Get()) return;
    if (QuadRenderer* quad = mesh.Get(); quad && quad->material == material_.Get())
        quad->material = nullptr;
    material_.Reset();
}

void Cell::Fields(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("draw", draw);
    v.Field("data", data);
    v.Field("rightPos", rightPos);
    v.Field("curPos", curPos);
}

} // namespace tess
