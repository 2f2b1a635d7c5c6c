/*
 * Lists the games under way and lets the player resume or drop one. Refresh turns the saves from
 * SaveKeeper into ready texts in games_, and ShowPage builds the entries of a single page from
 * them. Each entry is given its index in games_; Resume and Drop take such an index and go on with
 * the save's name. Refresh rebuilds games_, so an index holds only until the next one.
 */
#include "ui/screens/Win_InProgress.h"

#include "flow/GameType.h"
#include "platform/Texture.h"
#include "save/SaveKeeper.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"
#include "ui/screens/Notice.h"
#include "ui/screens/PlayText.h"
#include "ui/screens/Win_Confirm.h"
#include "ui/screens/WindowStack.h"
#include "util/Lib.h"

namespace tess {
namespace {

// "lake" for the built-in "jigsaw_lake", the file's name for one of the player's own.
std::string PictureTitle(const std::string& picture) {
    // rfind from position 0 can match only at the very start, so this is a test for the prefix.
    if (picture.rfind(GameType::kOwnPrefix, 0) == 0)
        return picture.substr(std::string(GameType::kOwnPrefix).size());
    const size_t cut = picture.find('_');
    // Cuts at the first underscore only: "jigsaw_lake_2" gives "lake_2", and a name without one
    // stays whole.
    return cut == std::string::npos ? picture : picture.substr(cut + 1);
}

} // namespace

void Win_InProgress::Start() {
    Refresh();
    UIRoot::Show(object(), 0, {});
}

void Win_InProgress::Update() {
    if (WindowStack::BackPressed() && WindowStack::OnTop(object())) BackMainMenu();
}

void Win_InProgress::Refresh() {
    games_.clear();
    for (const SaveFile::Loaded& g : SaveKeeper::Games()) {
        Shown s;
        s.name = g.name;
        s.picture = g.picture;
        s.title = PictureTitle(g.game.picture);
        // A save whose kind is not found is still listed, under a general name.
        s.kind = g.kind ? g.kind->title : std::string("Game");
        s.count = std::to_string(g.game.piecesX) + " \xC3\x97 " + std::to_string(g.game.piecesY);
        s.detail = std::to_string(g.game.PlacedCount()) + " / " +
                   std::to_string(g.game.PieceCount()) + " placed";
        s.clock = PlayText::Clock(g.game.seconds);
        games_.push_back(std::move(s));
    }
    // Stays on the page the player was on; ShowPage brings it back into range if the list has
    // become shorter.
    ShowPage(page);
}

int32_t Win_InProgress::PageCount() const {
    const int32_t per = perPage > 0 ? perPage : 1;
    // Rounds up: at 4 per page, 9 games give (9 + 3) / 4 = 3 pages and 8 give 2. An empty list
    // gives 0, raised to 1 so that ShowPage has a page to clamp to.
    const int32_t pages = (Count() + per - 1) / per;
    return pages > 0 ? pages : 1;
}

// Only the page shown has entries (and decodes its pictures), however many games are under way.
void Win_InProgress::ShowPage(int32_t p) {
    const int32_t count = PageCount();
    // When the only game on the last page is dropped, this falls back a page: with 4 per page,
    // going from 5 games to 4 turns page 1 into page 0.
    page = p < 0 ? 0 : (p >= count ? count - 1 : p);
    // The old entries must go first, or the new page would be added below them.
    if (rootList) Lib::RemoveObjects(rootList.Get());
    const int32_t per = perPage > 0 ? perPage : 1;
    // The last page may be short: with 9 games at 4 per page, page 2 shows index 8 alone.
    for (int32_t i = page * per; i < Count() && i < (page + 1) * per; ++i) {
        InProgressEntry* entry =
            rootList ? Lib::AddObject<InProgressEntry>(prefEntry.Get(), rootList.Get()) : nullptr;
        const Shown& g = games_[size_t(i)];
        if (entry)
            entry->SetData(i, g.picture, g.kind + "  " + g.count + "   " + g.title,
                           g.detail + "   " + g.clock);
    }
    if (pager) pager->SetActive(count > 1);
    if (labelPage) labelPage->text = std::to_string(page + 1) + " / " + std::to_string(count);
    if (labelEmpty) labelEmpty->object()->SetActive(games_.empty());
}

// The pages go round: past the last comes the first.
void Win_InProgress::PrevPage() {
    ShowPage(page > 0 ? page - 1 : PageCount() - 1);
}

void Win_InProgress::NextPage() {
    ShowPage(page + 1 < PageCount() ? page + 1 : 0);
}

void Win_InProgress::Resume(int32_t value) {
    if (value < 0 || value >= Count()) return;
    // Starting the board closes every window, this one included.
    if (SaveKeeper::Continue(games_[size_t(value)].name)) return;
    // Gone or damaged since the list was read: the keeper has set it aside with its line.
    Notice::Post("That game could not be read; it was set aside");
    // Builds the entries again, so that their indices match the list as it now is.
    Refresh();
}

void Win_InProgress::Drop(int32_t value) {
    if (value < 0 || value >= Count()) return;
    const Shown g = games_[size_t(value)];
    Ref<Win_InProgress> self(this);
    // The answer comes later, when games_ may have been rebuilt or this window closed. So the
    // callback holds the save's name, not the index, and a Ref that it checks: the game is dropped
    // either way, and the list is refreshed only if the window is still there. "Keep" has no
    // callback and just closes the question.
    Win_Confirm::Ask("Drop the " + g.count + " " + g.kind + " game of " + g.title + " (" +
                         g.detail + ", " + g.clock + " played)? Its progress is lost.",
                     "Drop", "Keep", [self, name = g.name] {
                         SaveKeeper::Drop(name);
                         if (Win_InProgress* w = self.Get()) w->Refresh();
                     });
}

void Win_InProgress::BackMainMenu() {
    UIRoot::Close(object(), 0, {});
    UIRoot::Load(WindowName::Win_MainMenu, nullptr);
}

bool Win_InProgress::OnMessage(std::string_view op, const Args* args) {
    if (op == "Resume" && args) {
        Resume(ArgAs<int32_t>(*args, 0));
    } else if (op == "Drop" && args) {
        Drop(ArgAs<int32_t>(*args, 0));
    } else if (op == "PrevPage") {
        PrevPage();
    } else if (op == "NextPage") {
        NextPage();
    } else if (op == "BackMainMenu") {
        BackMainMenu();
    } else {
        return false;
    }
    return true;
}

void Win_InProgress::Fields(FieldVisitor& v) {
    v.Field("rootList", rootList);
    v.Field("prefEntry", prefEntry);
    v.Field("pager", pager);
    v.Field("labelPage", labelPage);
    v.Field("labelEmpty", labelEmpty);
    v.Field("perPage", perPage);
    v.Field("page", page);
    // Worked out from games_ for the visitor; a value written into this local changes nothing in
    // the window.
    int32_t count = Count();
    v.Field("count", count);
}

} // namespace tess
