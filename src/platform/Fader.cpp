/*
 * Lists the fader's two fields for dumping and cloning.
 */
#include "platform/Ui.h"

namespace tess {

void Fader::Fields(FieldVisitor& v) {
    v.Field("opacity", opacity);
    v.Field("interactable", interactable);
}

} // namespace tess
