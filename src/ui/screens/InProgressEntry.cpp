/*
 * Fills one list row from the values handed in, skipping widgets that are not set. Both buttons
 * carry the same place, so a tap on either tells which entry it belongs to.
 */
#include "ui/screens/InProgressEntry.h"

#include "platform/Texture.h"

namespace tess {

void InProgressEntry::SetData(int32_t place, Texture* picture, const std::string& kind,
                              const std::string& detail) {
    for (Button* b : {resume.Get(), drop.Get()})
        if (b) {
            b->hasValue = true;
            b->value = place;
        }
    if (thumb) {
        // Assigned even when null, so a refilled row does not keep its earlier picture.
        thumb->picture = picture;
        thumb->preserveAspect = true;
        if (picture) picture->Prefetch();
    }
    if (labelKind) labelKind->text = kind;
    if (labelDetail) labelDetail->text = detail;
    // Entries share one template; a name per place lets a script pick one.
    object()->name = "Game_" + std::to_string(place);
}

void InProgressEntry::Fields(FieldVisitor& v) {
    v.Field("resume", resume);
    v.Field("drop", drop);
    v.Field("thumb", thumb);
    v.Field("labelKind", labelKind);
    v.Field("labelDetail", labelDetail);
}

} // namespace tess
