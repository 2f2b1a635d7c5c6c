/*
 * Builds the window that lists unfinished games, the row template it is filled from, and two modal
 * windows: a yes/no question and a field for a picture's path. Each builder creates the node tree
 * and stores the widgets that change later in the fields of the window's own component, which
 * leaves the filling to that component. Buttons name their window class and operation as strings.
 * Full-screen fills sit on the root, while the controls sit on a fitted node inside it.
 */
#include "content/Authored.h"
#include "content/Palette.h"
#include "content/WindowTemplatesKit.h"
#include "platform/Engine.h"
#include "ui/screens/FitInParent.h"
#include "ui/screens/InProgressEntry.h"
#include "ui/screens/Win_AddPicture.h"
#include "ui/screens/Win_Confirm.h"
#include "ui/screens/Win_InProgress.h"

namespace tess::content {

using namespace palette;

namespace {
// Sizes are in design units. The row's width is shared out from these constants, so changing one
// moves the text column and the resume button with it.
constexpr Vec2 kEntry{600, 58};
constexpr float kEntryGap = 8;
constexpr Vec2 kDrop{86, 40};
constexpr Vec2 kEntryThumb{64, 48};
} // namespace

// One row: the entry itself is the button that resumes; Drop sits beside it, not inside it, so a
// tap lands on exactly one of them.
Object* BuildInProgressEntry() {
    Object* root = Node("Game", nullptr, {0.5f, 0.5f}, {0, 0}, kEntry);
    auto* entry = root->AddComponent<InProgressEntry>();
    // The right margin is Drop's width plus a gap of 10: resume covers 0 to 504 of the 600 units
    // and Drop covers 514 to 600.
    Object* resume = Stretched("Btn_Resume", root, {0, 0}, {kDrop.x + 10, 0});
    // The empty caption makes no "Label" child, since the row adds its own texts. The last 0 gives
    // the button a value, which calls without that argument do not have.
    entry->resume = MakeButton(resume, "", "Win_InProgress", "Resume", kPanelLight, kBodySize, 0);
    resume->GetComponent<ImageWidget>()->cornerRadius = 12;
    Object* thumb = Node("Thumb", resume, {0, 0.5f}, {8 + kEntryThumb.x / 2, 0}, kEntryThumb);
    entry->thumb = Fill(thumb, kText, 6, false); // white: the picture untinted
    const float textX = 8 + kEntryThumb.x + 12;
    // What remains after Drop, its gap, the thumb and a margin of 10: 600 - 86 - 10 - 84 - 10 =
    // 410. The text runs from 84 to 494, inside the resume button's 504.
    const float textW = kEntry.x - kDrop.x - 10 - textX - 10;
    // Node places by the centre, hence textX + textW / 2. Kind spans -1 to 23 and the detail line
    // -22 to -2 about the row's middle, so the two do not touch.
    Object* kind = Node("Kind", resume, {0, 0.5f}, {textX + textW / 2, 11}, {textW, 24});
    entry->labelKind = Text(kind, "", kBodySize, kText, true, TextAlign::Left);
    entry->labelKind->wrap = false;
    Object* detail = Node("Detail", resume, {0, 0.5f}, {textX + textW / 2, -12}, {textW, 20});
    entry->labelDetail = Text(detail, "", kSmallSize, kTextMuted, false, TextAlign::Left);
    entry->labelDetail->wrap = false;
    Object* drop = Node("Btn_Drop", root, {1, 0.5f}, {-kDrop.x / 2, 0}, kDrop);
    entry->drop = MakeButton(drop, "Drop", "Win_InProgress", "Drop", kSecondary, kBodySize, 0);
    return root;
}

Object* BuildInProgress() {
    Object* root = Stretched("Win_InProgress", nullptr);
    Fill(root, kBackground);
    WindowRoot(root);
    auto* win = root->AddComponent<Win_InProgress>();
    // The background stays on the root to cover the whole screen; only what hangs from the body is
    // scaled with the design canvas.
    Object* body = Body(root);

    Object* back = Node("Btn_Back", body, {0, 1}, {14 + 46, -14 - 19}, {92, 38});
    MakeButton(back, "Back", "Win_InProgress", "BackMainMenu", kSecondary, kBodySize + 2);
    Label* title = Text(Node("Title", body, {0.5f, 1}, {0, -34}, {360, 50}), "In progress",
                        kTitleSize, kText, true);
    title->wrap = false;

    // The page turner sits at the right end of the title row; shown only with a second page.
    Object* pager = Node("Pager", body, {1, 1}, {-14 - 76, -14 - 18}, {152, 36});
    // Within the pager's 152 units the buttons take 0 to 36 and 116 to 152, and the label 40 to
    // 112 between them.
    Object* prev = Node("Btn_PrevPage", pager, {0, 0.5f}, {18, 0}, {36, 36});
    MakeButton(prev, "\xE2\x80\xB9", "Win_InProgress", "PrevPage", kSecondary, kButtonSize);
    win->labelPage = Text(Node("PageLabel", pager, {0.5f, 0.5f}, {0, 0}, {72, 30}), "1 / 1",
                          kBodySize, kText, true);
    win->labelPage->wrap = false;
    Object* next = Node("Btn_NextPage", pager, {1, 0.5f}, {-18, 0}, {36, 36});
    MakeButton(next, "\xE2\x80\xBA", "Win_InProgress", "NextPage", kAccent, kButtonSize);
    win->pager = pager;

    // The entries hang from below the title row, four of them above the banner.
    Object* list = Node("Games", body, {0.5f, 1}, {0, 0}, {kEntry.x, kEntry.y});
    // Node centres the pivot. Moving it to the top edge keeps the first row in place as the list
    // grows downwards: with a step of 66, four rows run from 72 to 328 below the body's top.
    list->GetComponent<RectNode>()->pivot = {0.5f, 1};
    list->GetComponent<RectNode>()->anchoredPosition = {0, -72, 0};
    auto* layout = list->AddComponent<GridLayout>();
    layout->cellSize = kEntry;
    layout->spacing = {0, kEntryGap};
    layout->columns = 1;
    win->rootList = list;
    // Keeps the entry component of the loaded template as the model for rows, so
    // "Store/InProgressEntry" must be registered before this builder runs.
    win->prefEntry = Engine::LoadTemplate("Store/InProgressEntry")->GetComponent<InProgressEntry>();

    // Raised by half the banner's reserve, which centres it in the room above the banner. It
    // starts hidden.
    win->labelEmpty = Text(Node("Empty", body, {0.5f, 0.5f}, {0, kBannerReserve / 2}, {500, 30}),
                           "No games in progress", kBodySize, kTextMuted);
    win->labelEmpty->object()->SetActive(false);
    return root;
}

// A dimmed screen that takes every touch, with the question and its two answers in the middle of
// the room above the banner.
Object* BuildConfirm() {
    Object* root = Stretched("Win_Confirm", nullptr);
    Fill(root, {0, 0, 0, 0.6f});
    WindowRoot(root);
    root->AddComponent<Animator>();
    auto* confirm = root->AddComponent<Win_Confirm>();
    // FitInParent works against the parent, so this extra node, with the banner's reserve in its
    // lower margin, is what keeps the panel off the banner on a small screen.
    Object* room = Stretched("Room", root, {10, kBannerReserve + 10}, {10, 10});
    Object* panel = Node("Panel", room, {0.5f, 0.5f}, {0, 0}, {420, 190});
    panel->AddComponent<FitInParent>();
    Fill(panel, kPanelLight, kPanelRadius);
    Fill(Node("Stripe", panel, {0.5f, 1}, {0, -10}, {56, 5}), kAccent, 2.5f, false);
    confirm->labelText =
        Text(Node("Text", panel, {0.5f, 1}, {0, -62}, {380, 84}), "", kBodySize, kText);
    const Vec2 button{170, 42};
    // The buttons stand 6 units either side of the middle: Yes spans -176 to -6 and No 6 to 176,
    // both 20 above the panel's lower edge.
    Object* yes = Node("Btn_Yes", panel, {0.5f, 0}, {-button.x / 2 - 6, 20 + button.y / 2}, button);
    MakeButton(yes, "Yes", "Win_Confirm", "Yes", kAccent, kButtonSize - 6);
    // MakeButton creates the "Label" child only for a caption that is not empty, so this lookup
    // relies on "Yes" being passed above; the same goes for "No".
    confirm->labelYes = yes->Find("Label")->GetComponent<Label>();
    Object* no = Node("Btn_No", panel, {0.5f, 0}, {button.x / 2 + 6, 20 + button.y / 2}, button);
    MakeButton(no, "No", "Win_Confirm", "No", kSecondary, kButtonSize - 6);
    confirm->labelNo = no->Find("Label")->GetComponent<Label>();
    return root;
}

// The typed path: a question, a field and two buttons, like the question window.
Object* BuildAddPicture() {
    Object* root = Stretched("Win_AddPicture", nullptr);
    Fill(root, {0, 0, 0, 0.6f});
    WindowRoot(root);
    root->AddComponent<Animator>();
    auto* add = root->AddComponent<Win_AddPicture>();
    Object* room = Stretched("Room", root, {10, kBannerReserve + 10}, {10, 10});
    Object* panel = Node("Panel", room, {0.5f, 0.5f}, {0, 0}, {480, 210});
    panel->AddComponent<FitInParent>();
    Fill(panel, kPanelLight, kPanelRadius);
    Fill(Node("Stripe", panel, {0.5f, 1}, {0, -10}, {56, 5}), kAccent, 2.5f, false);
    Text(Node("Title", panel, {0.5f, 1}, {0, -34}, {440, 30}), "Add a picture", kButtonSize - 4,
         kText, true);
    Text(Node("Hint", panel, {0.5f, 1}, {0, -62}, {440, 22}),
         "Type or paste the path of a picture (PNG, JPEG or WebP)", kSmallSize, kTextMuted);
    Object* field = Node("Field", panel, {0.5f, 1}, {0, -100}, {440, 36});
    Fill(field, kPanel, 8, false);
    // The inset of 10 on each side leaves 420 units for the path, kept on one line by turning
    // wrapping off.
    add->labelPath = Text(Stretched("Path", field, {10, 0}, {10, 0}), "|", kBodySize, kText, false,
                          TextAlign::Left);
    add->labelPath->wrap = false;
    const Vec2 button{170, 40};
    Object* ok =
        Node("Btn_AddPath", panel, {0.5f, 0}, {-button.x / 2 - 6, 18 + button.y / 2}, button);
    MakeButton(ok, "Add", "Win_AddPicture", "Add", kAccent, kButtonSize - 6);
    Object* cancel =
        Node("Btn_Cancel", panel, {0.5f, 0}, {button.x / 2 + 6, 18 + button.y / 2}, button);
    MakeButton(cancel, "Cancel", "Win_AddPicture", "Cancel", kSecondary, kButtonSize - 6);
    return root;
}

} // namespace tess::content
