/*
 * Delivers events to handlers kept in two pairs of tables, one pair for handlers without arguments
 * and one for those that take Args. The counter stack tells how many deliveries are in progress;
 * while it is above zero, new handlers go to the pending tables, so a list being walked does not
 * grow. When the outermost delivery ends normally, pending handlers join the live ones and those
 * with dead owners are dropped. Nothing here takes a lock, so calls must not overlap across
 * threads.
 */
#include "events/EventDispatcher.h"

#include <algorithm>

namespace tess {
namespace {

template <class Table, class Handler>
void Register(std::unique_ptr<Table>& live, std::unique_ptr<Table>& pending, EventName eName,
              Handler h) {
    if (!live) {
        live = std::make_unique<Table>();
        pending = std::make_unique<Table>();
    }
    using List = typename Table::mapped_type::element_type;
    // A name enters both tables together and Remove erases it from both, so testing the live table
    // is enough for either push below to find a list. Repeats are not checked: a handler added
    // twice is called twice.
    if (live->find(eName) == live->end()) {
        (*live)[eName] = std::make_shared<List>();
        (*pending)[eName] = std::make_shared<List>();
    }
    if (EventDispatcher::stack == 0)
        (*live)[eName]->push_back(std::move(h));
    else
        (*pending)[eName]->push_back(std::move(h));
}

// A handler is dead when its owner's text form is "null". A live component's text form is never
// "null" (it names the object and the type), so the handle's own test gives the same answer
// without building the text.
template <class H> bool Alive(const H& h) {
    return h.owner.Alive();
}

// Appends, so handlers that waited run after those already listed, in the order they were added.
// Clearing each pending list keeps the next merge from adding them again.
template <class Table> void Merge(Table* live, Table* pending) {
    if (!live || !pending) return;
    for (auto& [key, list] : *pending) {
        if (list->empty()) continue;
        auto& target = (*live)[key];
        if (!target) target = std::make_shared<typename Table::mapped_type::element_type>();
        target->insert(target->end(), list->begin(), list->end());
        list->clear();
    }
}

// Shifts handlers within the lists, so it may run only when no walk is in progress: a walk by
// index would skip some.
template <class Table> void Purge(Table* live) {
    if (!live) return;
    for (auto& [key, list] : *live)
        list->erase(std::remove_if(list->begin(), list->end(), [](auto& h) { return !Alive(h); }),
                    list->end());
}

} // namespace

void EventDispatcher::Add(EventName eName, Component* owner, std::function<void()> proc) {
    Register(emptyEvents, tmpEmptyEvents, eName,
             EmptyHandler{Ref<Component>(owner), std::move(proc)});
}

void EventDispatcher::Add(EventName eName, Component* owner,
                          std::function<void(const Args&)> proc) {
    Register(argsEvents, tmpArgsEvents, eName, ArgsHandler{Ref<Component>(owner), std::move(proc)});
}

// Drops the handlers of all owners for this event, including those still pending.
void EventDispatcher::Remove(EventName eName) {
    if (emptyEvents) emptyEvents->erase(eName);
    if (argsEvents) argsEvents->erase(eName);
    if (tmpEmptyEvents) tmpEmptyEvents->erase(eName);
    if (tmpArgsEvents) tmpArgsEvents->erase(eName);
}

// Handlers without arguments run first, then those with arguments, each group in list order. An
// exception from a handler ends the delivery and reaches the sender.
void EventDispatcher::SendEvent(EventName eName, const Args& args) {
    ++stack;
    try {
        if (emptyEvents) {
            auto it = emptyEvents->find(eName);
            if (it != emptyEvents->end()) {
                std::shared_ptr<EmptyList> list = it->second; // survives a Remove during the walk
                for (size_t i = 0; i < list->size(); ++i) {
                    const EmptyHandler& h = (*list)[i];
                    if (Alive(h)) h.proc();
                }
            }
        }
        if (argsEvents) {
            auto it = argsEvents->find(eName);
            if (it != argsEvents->end()) {
                std::shared_ptr<ArgsList> list = it->second;
                for (size_t i = 0; i < list->size(); ++i) {
                    const ArgsHandler& h = (*list)[i];
                    if (Alive(h)) h.proc(args);
                }
            }
        }
    } catch (...) {
        // Without this decrement stack would never return to 0, and every later Add would stay
        // pending.
        --stack; // a failed delivery skips the end-of-delivery work
        throw;
    }
    --stack;
    // A handler that sends an event raises stack from 1 to 2; that inner delivery comes back to 1
    // and leaves here, as the outer walk still uses its list.
    if (stack > 0) return;
    Merge(emptyEvents.get(), tmpEmptyEvents.get());
    Merge(argsEvents.get(), tmpArgsEvents.get());
    // Purging after the merge also removes handlers whose owner died while they were pending.
    Purge(emptyEvents.get());
    Purge(argsEvents.get());
}

void EventDispatcher::ResetForTests() {
    stack = 0;
    emptyEvents.reset();
    argsEvents.reset();
    tmpEmptyEvents.reset();
    tmpArgsEvents.reset();
}

} // namespace tess
