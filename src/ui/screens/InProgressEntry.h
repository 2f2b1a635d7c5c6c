#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace tess {

class Texture;

// One game under way in the "In progress" list: its picture, kind and piece count, how much is
// placed and the time played; tapping it resumes the game, its Drop button asks to forget it.
class InProgressEntry : public ComponentOf<InProgressEntry> {
  public:
    static constexpr const char* kTypeName = "InProgressEntry";

    Ref<Button> resume;
    Ref<Button> drop;
    Ref<ImageWidget> thumb;
    Ref<Label> labelKind;
    Ref<Label> labelDetail;

    // place: the entry's place in the whole list, the value both buttons pass.
    void SetData(int32_t place, Texture* picture, const std::string& kind,
                 const std::string& detail);

    void Fields(FieldVisitor& v) override;
};

} // namespace tess
