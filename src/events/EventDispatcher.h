#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace tess {

enum class EventName : int32_t {
    None = 0,
    ShowAds = 1,
    GameSelect = 2,
    GameSelectImage = 3,
    GameOver = 4,
    ModalMessage = 5,
    BoardCellSelect = 6,
    BoardStartGame = 7,
    // Play notices from the boards, for feedback, the clock and the move counter. Each carries
    // the group concerned (a component handle) as its one argument.
    BoardPieceSnapped = 8, // a group was dropped into its place
    BoardGroupsJoined = 9, // a dropped group joined a neighbour
    // One move: a drop that changed where a piece or group lies on the picture (a snap, a join, a
    // placement, a swap), the same rule on every board.
    BoardMove = 10,
    // The player added a picture of their own; carries the picture. The catalogue adds it to
    // every kind, open game menus show it.
    PictureAdded = 11,
    // A dropped group lies elsewhere but no nearer the picture (from one loose spot to another):
    // kept in the save, not counted as a move. Carries the group.
    BoardShifted = 12,
    // One of the player's pictures left the folder (removed by the player, or gone from the disk);
    // carries the picture. The catalogue drops it from every kind, open game menus from their
    // pages.
    PictureRemoved = 13,
    // A board could not be built (the memory it needs was refused); no arguments.
    BoardRefused = 14,
};

// A handler bound to the component whose operation it calls; it is dead once that component is
// destroyed (its text form is then "null").
struct EmptyHandler {
    Ref<Component> owner;
    std::function<void()> proc;
};
struct ArgsHandler {
    Ref<Component> owner;
    std::function<void(const Args&)> proc;
};

// The process-wide publish/subscribe registry. Deliveries may nest; registrations made during a
// delivery wait in pending tables until the outermost delivery ends; dead handlers are skipped and
// purged after each outermost delivery.
class EventDispatcher {
  public:
    // Lists are shared so that a walk in progress keeps its list even if Remove drops the entry.
    using EmptyList = std::vector<EmptyHandler>;
    using ArgsList = std::vector<ArgsHandler>;
    using EmptyTable = std::map<EventName, std::shared_ptr<EmptyList>>;
    using ArgsTable = std::map<EventName, std::shared_ptr<ArgsList>>;

    static void Add(EventName eName, Component* owner, std::function<void()> proc);
    static void Add(EventName eName, Component* owner, std::function<void(const Args&)> proc);
    static void Remove(EventName eName);
    static void SendEvent(EventName eName, const Args& args);
    static void SendEvent(EventName eName) { SendEvent(eName, Args{}); }

    static inline int32_t stack = 0;
    // Tables come into being with the first registration of their kind.
    static inline std::unique_ptr<EmptyTable> emptyEvents;
    static inline std::unique_ptr<ArgsTable> argsEvents;
    static inline std::unique_ptr<EmptyTable> tmpEmptyEvents;
    static inline std::unique_ptr<ArgsTable> tmpArgsEvents;

    // Test support only: forgets every table. The game never calls it.
    static void ResetForTests();
};

} // namespace tess
