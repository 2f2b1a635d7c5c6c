/*
 * Lays a second quad over a board's PictOver child, with the same position and scale but its own
 * depth and opacity. Attach creates it hidden; SetShown then turns the object on and off.
 */
#include "ui/screens/PictureHint.h"

#include "platform/Object.h"
#include "platform/Render.h"

namespace tess {
namespace {
// In front of the frontmost loose piece, whose depth is -2 per key (648 at 18 x 18).
constexpr float kFront = -3000;
} // namespace

PictureHint* PictureHint::Attach(Object& board) {
    Object* over = board.Find("PictOver");
    const QuadRenderer* overQuad = over ? over->GetComponent<QuadRenderer>() : nullptr;
    // Checked before anything is created, so a board that cannot have a hint is left unchanged.
    if (!overQuad || !overQuad->material) return nullptr;
    Object* obj = Object::Create("PictHint", &board);
    obj->localPosition = {over->localPosition.x, over->localPosition.y, kFront};
    obj->localScale = over->localScale;
    auto* hint = obj->AddComponent<PictureHint>();
    // A copy, so that fading the hint does not fade PictOver as well.
    Material* own = hint->material_.CopyFrom(*overQuad->material);
    own->color.a = hint->opacity;
    obj->AddComponent<QuadRenderer>()->material = own;
    obj->SetActive(false);
    return hint;
}

void PictureHint::SetShown(bool shown) {
    // Written on each call, so a changed opacity takes effect the next time the hint is shown or
    // hidden.
    if (material_.Get()) material_->color.a = opacity;
    if (object()->activeSelf() != shown) object()->SetActive(shown);
}

bool PictureHint::Shown() const {
    return object()->activeSelf();
}

void PictureHint::Fields(FieldVisitor& v) {
    v.Field("opacity", opacity);
}

} // namespace tess
