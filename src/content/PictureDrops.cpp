#include "content/PictureDrops.h"

#include <string>

#include "content/OwnPictures.h"
#include "events/EventDispatcher.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "ui/screens/Notice.h"

namespace tess::content {

void PictureDrops::Install() {
    static const bool installed = [] {
        Engine::AddHook(HookPhase::BeforeUpdate, [] { TakeUp(); });
        return true;
    }();
    (void)installed;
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
