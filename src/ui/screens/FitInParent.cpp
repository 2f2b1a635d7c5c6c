/*
 * Works out the scale afresh from sizeDelta and the parent's rectangle, so repeated calls do not
 * compound.
 */
#include "ui/screens/FitInParent.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace tess {

void FitInParent::Fit() {
    Object* parent = object()->parent();
    RectNode* own = object()->GetComponent<RectNode>();
    RectNode* outer = parent ? parent->GetComponent<RectNode>() : nullptr;
    if (!own || !outer) return;
    Rect room = outer->LocalRect();
    Vec2 size = own->sizeDelta;
    if (size.x <= 0 || size.y <= 0 || room.width <= 0 || room.height <= 0) return;
    // The tighter side decides: a 700 by 500 body in a 700 by 400 room gets 0.8.
    float scale = std::min(room.width / size.x, room.height / size.y);
    if (!upscale) scale = std::min(scale, 1.0f);
    object()->localScale = {scale, scale, 1};
}

} // namespace tess
