#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "platform/Value.h"

namespace tess {

// A question over the screen before something that cannot be undone (a game under way replaced
// or dropped, a picture removed): two answers, each with what it does; Esc or the back key
// answers neither and closes it.
class Win_Confirm : public ComponentOf<Win_Confirm> {
  public:
    static constexpr const char* kTypeName = "Win_Confirm";
    static constexpr const char* kWindow = "Win_Confirm"; // its template and window name

    Ref<Label> labelText;
    Ref<Label> labelYes;
    Ref<Label> labelNo;

    // Opens the question over the windows open now; nullptr when there is no window root.
    static Win_Confirm* Ask(const std::string& text, const std::string& yes, const std::string& no,
                            Callback onYes, Callback onNo = {});

    void Start() override;
    void Update() override;
    void Yes();
    void No();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    void Answer(Callback& chosen);
    Callback onYes_, onNo_;
    bool answered_ = false;
};

} // namespace tess
