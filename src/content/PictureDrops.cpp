/*
 * Brings picture files into the player's own pictures, whether they were dropped on the window,
 * chosen in the dialog or typed, and takes them out again on request. Once installed, a hook
 * before each update first collects finished work, then starts on new files. Each accepted file
 * waits in one shared list while a worker decodes it, and the bus hears of the picture only when
 * that work is taken up. Removal runs through a confirmation, then clears saves and records before
 * announcing it.
 */
#include "content/PictureDrops.h"

#include <string>

#include "content/Authored.h"
#include "content/OwnPictures.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/GameType.h"
#include "platform/Engine.h"
#include "platform/FileChooser.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "save/SaveFile.h"
#include "save/SaveKeeper.h"
#include "save/Settings.h"
#include "ui/UIRoot.h"
#include "ui/screens/Notice.h"
#include "ui/screens/PictureShelf.h"
#include "ui/screens/Win_AddPicture.h"
#include "ui/screens/Win_Confirm.h"
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace tess::content {
namespace {
// The pictures being decoded and copied on workers, in the order they came.
std::vector<std::shared_ptr<OwnPictures::Adding>>& Running() {
    // Allocated and never freed, so the list is still valid for code that runs during static
    // destruction.
    static auto& running = *new std::vector<std::shared_ptr<OwnPictures::Adding>>;
    return running;
}
} // namespace

void PictureDrops::Install() {
    // The static's initialiser runs once, so a repeated Install does not add a second hook; the
    // assignments below merely set the same callbacks again.
    static const bool installed = [] {
        Engine::AddHook(HookPhase::BeforeUpdate, [] { TakeUp(); });
        return true;
    }();
    (void)installed;
    Content::beforeGameMenu = [] { Rescan(); };
    PictureShelf::askRemove = [](Texture* picture) { AskRemove(picture); };
    PictureShelf::addPath = [](const std::string& path) { AddFile(path); };
    PictureShelf::add = [] {
        if (!FileChooser::Command().empty()) {
            // One dialog at a time; a second tap while it is open does nothing.
            FileChooser::Open();
            return;
        }
        UIRoot::Load(Win_AddPicture::kWindow, nullptr);
    };
}

void PictureDrops::AddFile(const std::string& typed) {
    std::string path = typed;
    // A path typed as a shell would take it: "~/" is the home folder, surrounding quotes go.
    if (path.size() >= 2 && (path.front() == '\'' || path.front() == '"') &&
        path.back() == path.front())
        path = path.substr(1, path.size() - 2);
    // Runs after the quotes are gone, so with HOME=/home/u a quoted "~/a.png" becomes ~/a.png,
    // then /home/u/a.png. Without HOME the path stays as typed.
    if (path.rfind("~/", 0) == 0)
        if (const char* home = std::getenv("HOME")) path = home + path.substr(1);
    std::string message;
    if (std::shared_ptr<OwnPictures::Adding> adding = OwnPictures::StartAdd(path, message))
        Running().push_back(std::move(adding));
    Notice::Post(message);
}

bool PictureDrops::Busy() {
    return !Running().empty();
}

void PictureDrops::Finish(bool wait) {
    auto& running = Running();
    // The index moves only past unfinished entries: erasing entry 0 of three puts the old entry 1
    // at 0, which is looked at next.
    for (size_t i = 0; i < running.size();) {
        Texture* picture = nullptr;
        std::string message;
        if (!OwnPictures::FinishAdd(*running[i], picture, message, wait)) {
            ++i;
            continue;
        }
        // Erased before the event goes out, so a listener that calls Busy() no longer counts this
        // picture.
        running.erase(running.begin() + long(i));
        Notice::Post(message);
        if (picture) EventDispatcher::SendEvent(EventName::PictureAdded, Args{picture});
    }
}

void PictureDrops::Rescan() {
    const OwnPictures::Change change = OwnPictures::Rescan();
    for (Texture* picture : change.removed)
        EventDispatcher::SendEvent(EventName::PictureRemoved, Args{picture});
    for (Texture* picture : change.added)
        EventDispatcher::SendEvent(EventName::PictureAdded, Args{picture});
}

void PictureDrops::AskRemove(Texture* picture) {
    // Only pictures with a known file in the own list pass, which also makes cutting the prefix
    // off the name below valid.
    if (!picture || OwnPictures::FileOf(picture).empty()) return;
    const std::string name = picture->name;
    if (SaveKeeper::InPlay(name)) {
        Log::Write("Picture '" + name + "' not removed: the game in play shows it");
        Notice::Post("That picture is in the game in play: finish or restart it first");
        return;
    }
    const std::string shown = name.substr(std::string(GameType::kOwnPrefix).size());
    Win_Confirm::Ask("Remove " + shown +
                         " from My pictures? Its file, its games in progress and its records go "
                         "with it.",
                     "Remove", "Keep", [picture, name] {
                         std::string message;
                         if (OwnPictures::Remove(picture, message)) {
                             // Saves are named by kind and picture, so each kind's is dropped, and
                             // only after the file has really gone.
                             for (const KindInfo& kind : kKinds)
                                 SaveKeeper::Drop(SaveFile::NameFor(kind.id, name));
                             // erase returns how many records it removed, so settings are written
                             // only if there was one.
                             if (Settings::Current().records.erase(name)) Settings::Store();
                             EventDispatcher::SendEvent(EventName::PictureRemoved, Args{picture});
                         }
                         Notice::Post(message);
                     });
}

void PictureDrops::TakeUp() {
    Finish(false);
    for (const std::string& path : Input::DroppedFiles())
        AddFile(path);
    if (std::optional<FileChooser::Result> chosen = FileChooser::Poll()) {
        if (chosen->outcome == FileChooser::Outcome::Chosen) {
            AddFile(chosen->path);
        } else if (chosen->outcome == FileChooser::Outcome::Failed) {
            Log::Write("Pictures: the file dialog ('" + FileChooser::Command() +
                       "') did not open; a path can be typed instead");
            UIRoot::Load(Win_AddPicture::kWindow, nullptr);
        }
    }
}

} // namespace tess::content
