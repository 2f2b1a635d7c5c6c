/*
 * Passes an image's settings to a field visitor under fixed names, the colour through the helper
 * in uitree.
 */
#include "platform/Ui.h"
#include "platform/UiTree.h"

namespace tess {

void ImageWidget::Fields(FieldVisitor& v) {
    v.Field("picture", picture);
    uitree::ColorField(v, "color", color);
    v.Field("preserveAspect", preserveAspect);
    v.Field("raycastTarget", raycastTarget);
    v.Field("cornerRadius", cornerRadius);
}

} // namespace tess
