#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace tess {

// Shows the frames counted over about the last second, the screen size and density, and the
// version text in a label. It always counts; the label shows only while `shown` is set (F3
// toggles it, the --fps option sets it at start).
class FPS : public ComponentOf<FPS> {
  public:
    static constexpr const char* kTypeName = "FPS";

    std::string ver = "ver 226r";
    Ref<Label> label;
    static inline bool shown = false;

    void Start() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

  private:
    int32_t counter = 0;
    float timer = 0;
};

} // namespace tess
