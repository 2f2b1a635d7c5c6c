#include "content/PictureDrops.h"

#include <string>

#include "content/Authored.h"
#include "content/OwnPictures.h"
#include "events/EventDispatcher.h"
#include "flow/Content.h"
#include "flow/GameType.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "save/SaveFile.h"
#include "save/SaveKeeper.h"
#include "save/Settings.h"
#include "ui/screens/ImagePages.h"
#include "ui/screens/Notice.h"
#include "ui/screens/Win_Confirm.h"

namespace tess::content {

void PictureDrops::Install() {
    static const bool installed = [] {
        Engine::AddHook(HookPhase::BeforeUpdate, [] { TakeUp(); });
        return true;
    }();
    (void)installed;
    Content::beforeGameMenu = [] { Rescan(); };
    ImagePages::askRemove = [](Texture* picture) { AskRemove(picture); };
}

void PictureDrops::Rescan() {
    const OwnPictures::Change change = OwnPictures::Rescan();
    for (Texture* picture : change.removed)
        EventDispatcher::SendEvent(EventName::PictureRemoved, Args{picture});
    for (Texture* picture : change.added)
        EventDispatcher::SendEvent(EventName::PictureAdded, Args{picture});
}

void PictureDrops::AskRemove(Texture* picture) {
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
                             for (const KindInfo& kind : kKinds)
                                 SaveKeeper::Drop(SaveFile::NameFor(kind.id, name));
                             if (Settings::Current().records.erase(name)) Settings::Store();
                             EventDispatcher::SendEvent(EventName::PictureRemoved, Args{picture});
                         }
                         Notice::Post(message);
                     });
}

void PictureDrops::TakeUp() {
    for (const std::string& path : Input::DroppedFiles()) {
        std::string message;
        Texture* picture = OwnPictures::Add(path, message);
        Notice::Post(message);
        if (picture) EventDispatcher::SendEvent(EventName::PictureAdded, Args{picture});
    }
}

} // namespace tess::content
