/*
 * Starts the ad SDK with LogAdapters as the callback for its status, and loads the scene
 * "Firstone" when the message of that name arrives.
 */
#include "flow/Bntplay.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace tess {

void Bntplay::Start() {
    ads::MobileAds::Initialize(&Bntplay::LogAdapters);
}

void Bntplay::LogAdapters(const ads::InitializationStatus& status) {
    for (const auto& [name, adapter] : status.adapters) {
        switch (adapter.state) {
        case ads::AdapterState::NotReady:
            Log::Write("Adapter: " + name + " not ready.");
            break;
        case ads::AdapterState::Ready:
            Log::Write("Adapter: " + name + " is initialized.");
            break;
        default:
            break;
        }
    }
}

void Bntplay::Firstone() {
    Engine::LoadScene("Firstone");
}

// Arguments are ignored; an unknown operation does nothing and answers false.
bool Bntplay::OnMessage(std::string_view op, const Args*) {
    if (op != "Firstone") return false;
    Firstone();
    return true;
}

} // namespace tess
