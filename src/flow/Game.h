#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flow/Content.h"
#include "platform/AdSdk.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Value.h"

#ifndef TESSERA_INTERSTITIAL_AD_UNIT
#define TESSERA_INTERSTITIAL_AD_UNIT "test-interstitial-0000000000"
#endif

namespace tess {

class Texture;

// The game controller: holds the state of play in statics that boards and screens read, starts a
// board when one is asked for, opens the game-over window when a board is done, and paces the
// interstitial adverts.
class Game : public ComponentOf<Game> {
  public:
    static constexpr const char* kTypeName = "Game";

    static inline int32_t gameID = 0;
    static inline Texture* image = nullptr;
    static inline int32_t piecesX = 0;
    static inline int32_t piecesY = 0;
    static inline int32_t AdCounter = 0;

    Ref<Content> content;
    Ref<Object> rootScene;
    std::string ADMOB_ANDROID_INTERSTITIAL_ID = TESSERA_INTERSTITIAL_AD_UNIT;

    void Awake() override;
    void Start() override;

    void GameSelect(const Args& args);
    void BoardStartGame(const Args& args);
    void GameOver();
    // The board asked for could not be built: a notice, and the kind's game menu again.
    void BoardRefused();
    void RequestInterstitial();
    void ShowInterstitial();

    const ads::InterstitialAd* Interstitial() const { return interstitial.get(); }

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;
    static void RegisterStatics();

  private:
    std::shared_ptr<ads::InterstitialAd> interstitial;
    bool showAds = true;
    bool refused_ = false;
};

} // namespace tess
