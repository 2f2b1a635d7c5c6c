#pragma once
#include "platform/AdSdk.h"
#include "platform/Component.h"

namespace tess {

// The launcher of the start scene: starts the ad SDK, reports its adapters, and on the play
// button replaces the start scene by the game scene.
class Bntplay : public ComponentOf<Bntplay> {
  public:
    static constexpr const char* kTypeName = "Bntplay";

    void Start() override;
    void Firstone();
    // One log line per adapter that is ready or not ready, in the status's own order.
    static void LogAdapters(const ads::InitializationStatus& status);

    bool OnMessage(std::string_view op, const Args* args) override;
};

} // namespace tess
