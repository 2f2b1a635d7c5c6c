/*
 * Prepares the child quads that draw one piece. SetData sizes them, gives each its own material
 * copy and starts an empty joint record; once that record holds its four sides, UpdateJoints
 * writes them into the same materials. OnDestroy takes the copies off the quads before freeing
 * them.
 */
#include "pieces/CellDraw.h"

#include <string>

#include "platform/Object.h"

namespace tess {

void CellDraw::SetData(std::shared_ptr<DC_Cell> d) {
    data = std::move(d);
    dataDraw = std::make_shared<DC_CellDraw>();
    const int32_t cx = data->sizeCellX, cy = data->sizeCellY;
    const int32_t bx = data->sizeBoardX, by = data->sizeBoardY;
    const int32_t px = data->posX, py = data->posY;
    const float pw = data->sizePictX, ph = data->sizePictY;

    const std::vector<Object*> quads = object()->Children();
    materials_.clear();
    // Slot i belongs to child i, the pairing OnDestroy relies on; a child without a material
    // leaves its slot empty.
    materials_.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        Object* q = quads[i];
        q->localPosition = q->localPosition * outline;
        q->localScale = Vec3(float(2 * cx), float(2 * cy), 1);
        if (auto* r = q->GetComponent<QuadRenderer>(); r && r->material)
            r->material = materials_[i].CopyFrom(*r->material);
    }

    // The face shows the picture from half a piece before the piece to half a piece after it; the
    // negative vertical offset relies on the picture wrapping around.
    Material* face = mesh->material;
    // Set after the loop, so the values land in the face's private copy. With 100-unit pieces on a
    // 400-unit picture the scale is 0.5; column 1 of 4 starts at 0.25 - 0.125 = 0.125 and shows up
    // to 0.625.
    face->SetTextureScale("_MainTex", Vec2((float(cx) / pw) * 2, (float(cy) / ph) * 2));
    face->SetTextureOffset("_MainTex",
                           Vec2(float(px) / float(bx) - (1.0f / float(bx)) * 0.5f,
                                -float(py + 1) / float(by) - (1.0f / float(by)) * 0.5f));
}

void CellDraw::UpdateJoints() {
    static const std::string kSides[4] = {"_Side1", "_Side2", "_Side3", "_Side4"};
    static const std::string kInverts[4] = {"_Invert1", "_Invert2", "_Invert3", "_Invert4"};
    for (Object* q : object()->Children()) {
        auto* r = q->GetComponent<QuadRenderer>();
        if (!r || !r->material) continue;
        for (size_t side = 0; side < 4; ++side) {
            // Both lists need four entries by now, and each joint must be a valid index into
            // jointMasks; neither is checked here.
            r->material->SetTexture(kSides[side], jointMasks[size_t(dataDraw->joints[side])]);
            r->material->SetFloat(kInverts[side], dataDraw->invs[side] ? 1.0f : 0.0f);
        }
    }
}

void CellDraw::OnDestroy() {
    const std::vector<Object*> quads = object()->Children();
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Slots beyond the current children are still released, and a quad that has since received
        // another material keeps it.
        if (i < quads.size())
            if (auto* r = quads[i]->GetComponent<QuadRenderer>();
                r && r->material == materials_[i].Get())
                r->material = nullptr;
        materials_[i].Reset();
    }
    materials_.clear();
}

void CellDraw::Fields(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("data", data);
    v.Field("dataDraw", dataDraw);
    v.Field("jointMasks", jointMasks);
    v.Field("outline", outline);
}

} // namespace tess
