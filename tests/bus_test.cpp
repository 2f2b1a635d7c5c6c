/*
 * Pins down how EventDispatcher delivers events: the order of handlers, what registering or
 * removing does in the middle of a delivery, and what becomes of handlers whose owner is gone or
 * that throw. Handlers append a word to `calls`, and the tests read the vector back to see who ran
 * and in which order. The dispatcher and the engine keep process-wide state, so the fixture resets
 * both around each test. Registrations made during a delivery wait in a separate pending table
 * until the outermost delivery ends, which several tests rely on.
 */
#include <gtest/gtest.h>

#include "events/EventDispatcher.h"
#include "platform/Engine.h"

using namespace tess;

namespace {
// A component with no behaviour; handlers are registered in its name, and they die with it.
class Owner : public ComponentOf<Owner> {
  public:
    static constexpr const char* kTypeName = "Owner";
};

struct BusTest : ::testing::Test {
    std::vector<std::string> calls;
    Owner* owner = nullptr;
    void SetUp() override {
        Engine::Reset();
        EventDispatcher::ResetForTests();
        owner = Object::Create("Owner")->AddComponent<Owner>();
    }
    void TearDown() override {
        EventDispatcher::ResetForTests();
        Engine::Reset();
    }
    // Copies the word into the handler but captures the fixture by pointer, so the handler must
    // not outlive the test.
    std::function<void()> Note(std::string s) {
        return [this, s] { calls.push_back(s); };
    }
    // Counts only handlers that take arguments and are already live; pending and no-argument ones
    // are left out. An event without a list counts as 0.
    size_t LiveCount(EventName e) {
        auto it = EventDispatcher::argsEvents->find(e);
        return it == EventDispatcher::argsEvents->end() ? 0 : it->second->size();
    }
};
} // namespace

TEST_F(BusTest, NoArgumentHandlersRunBeforeArgumentHandlersInRegistrationOrder) {
    // Registered first but expected last: the kind of handler outranks the order of registration.
    EventDispatcher::Add(EventName::GameSelect, owner, [&](const Args& a) {
        calls.push_back("args" + std::to_string(ArgAs<int32_t>(a, 0)));
    });
    EventDispatcher::Add(EventName::GameSelect, owner, Note("empty1"));
    EventDispatcher::Add(EventName::GameSelect, owner, Note("empty2"));
    EventDispatcher::SendEvent(EventName::GameSelect, Args{int32_t{3}});
    EXPECT_EQ(calls, (std::vector<std::string>{"empty1", "empty2", "args3"}));
}

TEST_F(BusTest, RegistrationDuringDeliveryIsCalledOnlyFromTheNextDelivery) {
    bool added = false;
    EventDispatcher::Add(EventName::GameOver, owner, [&] {
        calls.push_back("first");
        // The flag lets the handler register "late" once, though it runs in both deliveries.
        if (!added) {
            added = true;
            EventDispatcher::Add(EventName::GameOver, owner, Note("late"));
        }
    });
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// Two levels deep: the GameOver handler sends GameSelect, whose handler registers one for
// GameSelectImage. The end of that inner delivery must not make the new handler live, so the
// GameSelectImage sent next, still inside GameOver, reaches nobody.
TEST_F(BusTest, NestedRegistrationStaysPendingUntilOuterDeliveryEnds) {
    EventDispatcher::Add(EventName::GameSelect, owner, [&](const Args&) {
        EventDispatcher::Add(EventName::GameSelectImage, owner,
                             [&](const Args&) { calls.push_back("image"); });
    });
    EventDispatcher::Add(EventName::GameOver, owner, [&] {
        EventDispatcher::SendEvent(EventName::GameSelect, Args{});
        EventDispatcher::SendEvent(EventName::GameSelectImage, Args{});
        // Both inner deliveries have returned, so the depth counts the GameOver delivery alone,
        // and the new handler still sits in the pending table.
        EXPECT_EQ(EventDispatcher::stack, 1);
        EXPECT_EQ((*EventDispatcher::tmpArgsEvents)[EventName::GameSelectImage]->size(), 1u);
    });
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_TRUE(calls.empty());
    EventDispatcher::SendEvent(EventName::GameSelectImage, Args{});
    EXPECT_EQ(calls, (std::vector<std::string>{"image"}));
}

TEST_F(BusTest, DeadHandlersAreSkippedThenPurgedByAnyOutermostDelivery) {
    Object* o = Object::Create("Doomed");
    auto* doomed = o->AddComponent<Owner>();
    EventDispatcher::Add(EventName::BoardStartGame, doomed,
                         [&](const Args&) { calls.push_back("dead"); });
    EventDispatcher::Add(EventName::BoardStartGame, owner,
                         [&](const Args&) { calls.push_back("alive"); });
    Engine::Destroy(o);
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{});
    EXPECT_EQ(calls, (std::vector<std::string>{"dead", "alive"})); // destruction is deferred
    // The frame carries out the deferred destruction, but the dead handler keeps its place in the
    // list until a delivery ends.
    Engine::Frame(0.016f);
    EXPECT_EQ(LiveCount(EventName::BoardStartGame), 2u);
    // Purging covers the lists of other events too: sending ShowAds takes the BoardStartGame list
    // from 2 to 1.
    EventDispatcher::SendEvent(EventName::ShowAds, Args{}); // no handlers at all
    EXPECT_EQ(LiveCount(EventName::BoardStartGame), 1u);
    calls.clear();
    EventDispatcher::SendEvent(EventName::BoardStartGame, Args{});
    EXPECT_EQ(calls, (std::vector<std::string>{"alive"}));
}

TEST_F(BusTest, SameHandlerTwiceIsCalledTwice) {
    auto h = Note("h");
    EventDispatcher::Add(EventName::GameOver, owner, h);
    EventDispatcher::Add(EventName::GameOver, owner, h);
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_EQ(calls.size(), 2u);
}

// `Remove` must clear both tables: "old" is live when it is called and "pending" was added a
// moment before in the same delivery. The later "fresh" shows that the event itself is not
// blocked.
TEST_F(BusTest, RemoveDropsPendingAndALaterAddStartsFresh) {
    EventDispatcher::Add(EventName::GameOver, owner, [&] {
        EventDispatcher::Add(EventName::GameSelect, owner, Note("pending"));
        EventDispatcher::Remove(EventName::GameSelect);
    });
    EventDispatcher::Add(EventName::GameSelect, owner, Note("old"));
    EventDispatcher::SendEvent(EventName::GameOver);
    EventDispatcher::SendEvent(EventName::GameSelect, Args{});
    EXPECT_TRUE(calls.empty());
    EventDispatcher::Add(EventName::GameSelect, owner, Note("fresh"));
    EventDispatcher::SendEvent(EventName::GameSelect, Args{});
    EXPECT_EQ(calls, (std::vector<std::string>{"fresh"}));
}

// The walk over no-argument handlers goes on to "b" although the first handler removed the event,
// but the argument handlers are looked up afterwards and are gone by then.
TEST_F(BusTest, RemoveDuringNoArgumentWalkFinishesWalkAndSkipsArgumentHandlers) {
    EventDispatcher::Add(EventName::GameOver, owner, [&] {
        calls.push_back("a");
        EventDispatcher::Remove(EventName::GameOver);
    });
    EventDispatcher::Add(EventName::GameOver, owner, Note("b"));
    EventDispatcher::Add(EventName::GameOver, owner, [&](const Args&) { calls.push_back("args"); });
    EventDispatcher::SendEvent(EventName::GameOver);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(BusTest, FailingHandlerEndsDeliveryAndPassesToSender) {
    EventDispatcher::Add(EventName::GameSelect, owner, [&](const Args& a) {
        calls.push_back("first");
        (void)ArgAs<int32_t>(a, 0); // an empty array fails here
    });
    EventDispatcher::Add(EventName::GameSelect, owner,
                         [&](const Args&) { calls.push_back("second"); });
    // The exception leaves through `SendEvent` itself, so the second handler is never reached.
    EXPECT_THROW(EventDispatcher::SendEvent(EventName::GameSelect, Args{}), ArgumentError);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // The depth must unwind on a throw as well. Left at 1, it would look like a delivery still
    // under way, and later registrations would stay pending.
    EXPECT_EQ(EventDispatcher::stack, 0);
}
