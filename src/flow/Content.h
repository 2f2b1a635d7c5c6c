#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "flow/GameType.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace tess {

// The catalogue: gathers the game kinds on its direct children and, when a kind is chosen, makes
// it the current one and opens the game menu for it.
class Content : public ComponentOf<Content> {
  public:
    static constexpr const char* kTypeName = "Content";

    std::map<int32_t, Ref<GameType>> games;
    // The kind chosen last; kept from game to game.
    static inline Ref<GameType> currentGame;
    // Run each time a game menu is about to open: the player's pictures folder is looked at
    // again there (installed with the content).
    static inline std::function<void()> beforeGameMenu;

    void Awake() override;
    void GameSelect(const Args& args);
    // args: [picture]: a picture of the player's own, added to every kind after the rest.
    void PictureAdded(const Args& args);
    // args: [picture]: no longer one of the player's pictures; it leaves every kind.
    void PictureRemoved(const Args& args);

    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;
    static void RegisterStatics();
};

} // namespace tess
