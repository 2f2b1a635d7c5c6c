/*
 * Maps kind IDs to game kinds and keeps their picture lists up to date. Awake fills the map before
 * it registers any handler, so an event finds the catalogue complete. GameSelect, reached by event
 * or by message, looks the kind up, stores it in the shared currentGame and passes it to the menu
 * window.
 */
#include "flow/Content.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/EventDispatcher.h"
#include "platform/Object.h"
#include "platform/Statics.h"
#include "ui/UIRoot.h"
#include "ui/WindowName.h"

namespace tess {

void Content::RegisterStatics() {
    Statics::Register("Content", [](FieldVisitor& v) { v.Field("currentGame", currentGame); });
}

void Content::Awake() {
    games.clear();
    // A child that is not a game kind, or a repeated ID, is an authoring fault: stop here, so the
    // kinds entered so far stay and the catalogue does not answer GameSelect.
    for (Object* child : object()->Children()) {
        GameType* kind = child->GetComponent<GameType>();
        if (!kind) throw std::logic_error("Content: '" + child->name + "' carries no GameType");
        // emplace does not overwrite: on a repeated ID the first kind stays and the returned flag
        // is false.
        if (!games.emplace(kind->ID, Ref<GameType>(kind)).second)
            throw std::logic_error("Content: game kind ID " + std::to_string(kind->ID) +
                                   " is entered twice");
    }
    EventDispatcher::Add(EventName::GameSelect, this, [this](const Args& a) { GameSelect(a); });
    EventDispatcher::Add(EventName::PictureAdded, this, [this](const Args& a) { PictureAdded(a); });
    EventDispatcher::Add(EventName::PictureRemoved, this,
                         [this](const Args& a) { PictureRemoved(a); });
}

void Content::GameSelect(const Args& args) {
    int32_t id = ArgAs<int32_t>(args, 0);
    auto found = games.find(id);
    // An unknown ID throws before currentGame is touched, so the earlier choice stands.
    if (found == games.end())
        throw std::out_of_range("Content: no game kind with ID " + std::to_string(id));
    currentGame = found->second;
    // Runs before the window loads, so the menu opens on lists the hook may have changed. Calling
    // an empty std::function would throw, hence the test.
    if (beforeGameMenu) beforeGameMenu();
    UIRoot::Load(WindowName::Win_GameMenu, Args{Ref<Component>(currentGame.Get())});
}

void Content::PictureAdded(const Args& args) {
    Texture* picture = ArgAs<Texture*>(args, 0);
    // Pictures are compared by pointer, and each kind is checked on its own, so one that already
    // lists the picture does not get it twice.
    for (auto& [id, kind] : games)
        if (kind &&
            std::find(kind->images.begin(), kind->images.end(), picture) == kind->images.end())
            kind->images.push_back(picture);
}

void Content::PictureRemoved(const Args& args) {
    Texture* picture = ArgAs<Texture*>(args, 0);
    for (auto& [id, kind] : games)
        if (kind)
            kind->images.erase(std::remove(kind->images.begin(), kind->images.end(), picture),
                               kind->images.end());
}

bool Content::OnMessage(std::string_view op, const Args* args) {
    if (op == "GameSelect" && args) {
        GameSelect(*args);
        return true;
    }
    return false;
}

void Content::Fields(FieldVisitor& v) {
    std::vector<Ref<GameType>*> list;
    // The visitor asks for entries by index, which a std::map cannot give, so pointers to its
    // handles are gathered first, in ascending ID order.
    for (auto& entry : games)
        list.push_back(&entry.second);
    v.RefList("games", list.size(), [&list](size_t i) -> RefBase& { return *list[i]; });
}

} // namespace tess
