#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "ui/screens/InProgressEntry.h"

namespace tess {

// "In progress": the games under way, the last played first, a page at a time. An entry resumes
// its game; its Drop button forgets it after asking. Opened by the main menu's Continue.
class Win_InProgress : public ComponentOf<Win_InProgress> {
  public:
    static constexpr const char* kTypeName = "Win_InProgress";
    static constexpr const char* kWindow = "Win_InProgress"; // its template and window name

    Ref<Object> rootList;
    Ref<InProgressEntry> prefEntry;
    Ref<Object> pager;
    Ref<Label> labelPage;
    Ref<Label> labelEmpty;
    int32_t perPage = 4;
    int32_t page = 0;

    void Start() override;
    // Esc and the back key act as its Back button while it is the window on top.
    void Update() override;

    // The list read again from the saves (the entries' places change with it).
    void Refresh();
    void ShowPage(int32_t p);
    void PrevPage();
    void NextPage();
    // value: the entry's place in the list.
    void Resume(int32_t value);
    void Drop(int32_t value);
    void BackMainMenu();

    int32_t Count() const { return static_cast<int32_t>(games_.size()); }

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    struct Shown {
        std::string name; // the save's storage name
        Texture* picture = nullptr;
        std::string kind, count, title, detail, clock;
    };
    int32_t PageCount() const;
    std::vector<Shown> games_;
};

} // namespace tess
