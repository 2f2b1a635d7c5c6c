#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Task.h"
#include "platform/Ui.h"

namespace tess {

// A short line on screen for a few seconds (a picture added or refused), over everything and
// taking no input; it removes itself.
class Notice : public ComponentOf<Notice> {
  public:
    static constexpr const char* kTypeName = "Notice";

    Ref<Label> label;
    Ref<RectNode> strip; // its box, set down on the banner's top edge
    float seconds = 3;

    // Shows text over the active scene's canvas, in place of a notice already shown; false when
    // no scene shows a canvas yet.
    static bool Post(const std::string& text);

    void Start() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

  private:
    Task Expire();
};

} // namespace tess
