#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace tess {

// Where there is no file dialog of the desktop's: a small field to type (or paste) the path of a
// picture in. Return or its Add button adds it; Esc, the back key or Cancel close it.
class Win_AddPicture : public ComponentOf<Win_AddPicture> {
  public:
    static constexpr const char* kTypeName = "Win_AddPicture";
    static constexpr const char* kWindow = "Win_AddPicture"; // its template and window name
    // Shown of a long path: its end, where the file's name is.
    static constexpr size_t kShownBytes = 44;

    Ref<Label> labelPath;
    std::string path;

    void Start() override;
    void Update() override;
    void Add();
    void Cancel();

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    void Show();
    bool done_ = false;
};

} // namespace tess
