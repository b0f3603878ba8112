/*
 * Fixes the behaviour of an event hub that keeps two listener lists per event type, one whose
 * handlers take the event and one whose handlers take nothing. Publish calls the first list and
 * then the second, synchronously, and a listener that joins the list being walked waits for the
 * next publish. Recorders append short strings to a shared log, so comparing the log checks both
 * who was called and in what order. A second fixture covers routines that wait for an event and
 * are released by a separate call, on a later frame.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

// The event used by nearly all tests. The default value allows Ping{} where the number does not
// matter.
struct Ping {
    int value = 0;
};
// A second event type, there to show that listeners and waiters of one type are untouched by
// another.
struct Other {};

// Offers one handler of each accepted shape: by value, without a parameter and by const reference.
// Each writes its own mark, so a recorder named "a" that gets value 7 logs "a:7", "a:plain" or
// "a:ref7".
class Recorder {
  public:
    explicit Recorder(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void OnPing(Ping p) { log_.push_back(name_ + ":" + std::to_string(p.value)); }
    void OnPingPlain() { log_.push_back(name_ + ":plain"); }
    void OnPingRef(const Ping& p) { log_.push_back(name_ + ":ref" + std::to_string(p.value)); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

class PubSubManagerTest : public testing::FrameworkTest {
  protected:
    // Declared before the recorders, which hold a reference to it: members are built in this order
    // and destroyed in reverse.
    std::vector<std::string> log;
    Recorder a{log, "a"};
    Recorder b{log, "b"};
};

TEST_F(PubSubManagerTest, PayloadListenersRunBeforeParameterlessOnesEachInRegistrationOrder) {
    // The two kinds are registered interleaved on purpose. Payload handlers joined as b, a and
    // plain ones as a, b, so 7 gives b:7, a:7, a:plain, b:plain.
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPingPlain);
    PubSubManager::RegisterListener<Ping>(&b, &Recorder::OnPing);
    PubSubManager::RegisterListener<Ping>(&b, &Recorder::OnPingPlain);
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::Publish(Ping{7});
    EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "a:plain", "b:plain"}));
}

TEST_F(PubSubManagerTest, PublishingWithoutListenersDoesNothingAndOtherTypesAreApart) {
    // The listener belongs to Other, so publishing a Ping must not reach it and the Ping count
    // stays 0.
    PubSubManager::RegisterListener<Other>(&a, &Recorder::OnPingPlain);
    PubSubManager::Publish(Ping{1});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PubSubManager::ParameterizedCount<Ping>(), 0u);
}

TEST_F(PubSubManagerTest, DuplicateRegistrationRunsTwiceAndOneUnregisterLeavesOne) {
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::Publish(Ping{1});
    EXPECT_EQ(log.size(), 2u);
    // Takes out one of the two equal entries, so the next publish logs a single "a:2".
    PubSubManager::UnregisterListener<Ping>(&a, &Recorder::OnPing);
    log.clear();
    PubSubManager::Publish(Ping{2});
    EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
}

TEST_F(PubSubManagerTest, UnregisterMatchesOwnerAndHandlerAndDropsTheEmptyEntry) {
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::RegisterListener<Ping>(&b, &Recorder::OnPing);
    // The owner matches but the handler does not, so both payload entries must stay.
    PubSubManager::UnregisterListener<Ping>(&a, &Recorder::OnPingPlain);  // not registered
    EXPECT_EQ(PubSubManager::ParameterizedCount<Ping>(), 2u);
    PubSubManager::UnregisterListener<Ping>(&b, &Recorder::OnPing);
    PubSubManager::Publish(Ping{3});
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
    PubSubManager::UnregisterListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_EQ(PubSubManager::ParameterizedCount<Ping>(), 0u);
    log.clear();
    PubSubManager::Publish(Ping{4});
    EXPECT_TRUE(log.empty());
}

TEST_F(PubSubManagerTest, ListenerRemovedDuringPublishIsStillCalledThenButNotNextTime) {
    int removedCalls = 0;
    // Lambdas cannot be compared with each other, so this id is what ties the later unregister to
    // the listener.
    const auto victim = engine::ListenerId::Keyed(this, 2);
    PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 1), [&](Ping) {
        PubSubManager::UnregisterListener<Ping>(victim);
    });
    PubSubManager::RegisterListener<Ping>(victim, [&](Ping) { ++removedCalls; });
    // The first listener removes the victim while the walk is under way, yet the victim is still
    // called once. On the second publish it is gone, and removing it again does no harm.
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(removedCalls, 1);
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(removedCalls, 1);
}

TEST_F(PubSubManagerTest, ListenerAddedDuringPublishWaitsForTheNextOne) {
    int added = 0;
    PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 1), [&](Ping) {
        // Runs on every publish and so adds one more listener each time. The first publish leaves
        // added at 0; the second calls the listener from the first, giving 1, while the newest one
        // waits.
        PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 2),
                                              [&](Ping) { ++added; });
    });
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(added, 0);
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(added, 1);
}

TEST_F(PubSubManagerTest, RoomKeptMidWalkLeavesTheWalkAndLaterJoinersInOrder) {
    // Room is made from inside a walk of both lists; the walk must still see every listener
    // once, and listeners joining afterwards (into the room) come last, in order.
    PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 1), [&](Ping) {
        PubSubManager::KeepRoom(4);
        log.push_back("keeper");
    });
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::RegisterListener<Ping>(&b, &Recorder::OnPingPlain);
    PubSubManager::Publish(Ping{1});
    PubSubManager::KeepRoom(4);  // and outside a walk, in place
    PubSubManager::RegisterListener<Ping>(&b, &Recorder::OnPing);
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPingPlain);
    PubSubManager::Publish(Ping{2});
    // Each publish starts with "keeper". The later b:2 and a:plain come after the older entry of
    // their own list, so making room changed no order.
    EXPECT_EQ(log, (std::vector<std::string>{"keeper", "a:1", "b:plain", "keeper", "a:2", "b:2",
                                             "b:plain", "a:plain"}));
    // Three listeners from before and two added later; reserved room does not count as listeners.
    EXPECT_EQ(PubSubManager::TotalListenerCount(), 5u);
}

TEST_F(PubSubManagerTest, ParameterlessListAddedToByAPayloadListenerRunsInTheSamePublish) {
    PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 1), [&](Ping) {
        // The plain list has not been started while payload listeners run, so this addition is
        // still seen by the same publish. An addition to the payload list would wait, as the
        // earlier test shows.
        PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPingPlain);
    });
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(log, (std::vector<std::string>{"a:plain"}));
}

TEST_F(PubSubManagerTest, ListenerThatRemovesTheLastEntryMidWalkIsSafe) {
    const auto self = engine::ListenerId::Keyed(this, 1);
    int calls = 0;
    PubSubManager::RegisterListener<Ping>(self, [&](Ping) {
        ++calls;
        // Removes the only listener of the type while that listener is still running. The second
        // publish then finds nobody, so calls stays at 1.
        PubSubManager::UnregisterListener<Ping>(self);
    });
    PubSubManager::Publish(Ping{});
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(calls, 1);
}

TEST_F(PubSubManagerTest, NestedPublishRunsToCompletionInsideTheListener) {
    PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 1), [&](Ping p) {
        log.push_back("outer-start:" + std::to_string(p.value));
        // Only value 1 publishes again; without this check the listener would call itself without
        // end.
        if (p.value == 1)
            PubSubManager::Publish(Ping{2});
        log.push_back("outer-end:" + std::to_string(p.value));
    });
    PubSubManager::Publish(Ping{1});
    // The whole call for 2 lies between the start and the end of the call for 1, so a nested
    // publish is run on the spot and not queued.
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start:1", "outer-start:2", "outer-end:2",
                                             "outer-end:1"}));
}

TEST_F(PubSubManagerTest, FailingListenerStopsThePublishAndReachesThePublisher) {
    PubSubManager::RegisterListener<Ping>(engine::ListenerId::Keyed(this, 1),
                                          [](Ping) { throw std::runtime_error("boom"); });
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::RegisterListener<Ping>(&b, &Recorder::OnPingPlain);
    // The exception passes through Publish to the caller. Neither the next payload listener nor
    // the plain list is reached, hence the empty log.
    EXPECT_THROW(PubSubManager::Publish(Ping{}), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(PubSubManagerTest, HandlersTakingAConstReferenceRegisterAndUnregisterToo) {
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPingRef);
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::Publish(Ping{6});
    // Both handlers have the same owner and event type, so this shows that the by-reference one is
    // matched by itself: 7 still reaches OnPing.
    PubSubManager::UnregisterListener<Ping>(&a, &Recorder::OnPingRef);
    PubSubManager::Publish(Ping{7});
    EXPECT_EQ(log, (std::vector<std::string>{"a:ref6", "a:6", "a:7"}));
}

// Empty because the function itself serves as the identity; it is registered and removed without
// an owner.
void StaticPing(Ping) {}

TEST_F(PubSubManagerTest, StaticListenersHaveTheirOwnIdentity) {
    PubSubManager::RegisterListener<Ping>(&StaticPing);
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    PubSubManager::UnregisterListener<Ping>(&StaticPing);
    PubSubManager::Publish(Ping{5});
    EXPECT_EQ(log, (std::vector<std::string>{"a:5"}));
}

// The waiting facility.
class PubSubWaitTest : public testing::FrameworkTest {
  protected:
    // Waiting needs the object behind CoroutinesManager, which must be set up first. The listener
    // tests above work without this call.
    PubSubWaitTest() { PubSubManager::Initialize(); }
};

TEST_F(PubSubWaitTest, WaitingRoutineIsReleasedOnTheFirstCheckAfterThePublish) {
    ASSERT_NE(PubSubManager::CoroutinesManager(), nullptr);
    // Every registration starts a routine of its own, so two calls give a count of 2.
    PubSubManager::RegisterCoroutineListener<Ping>();
    PubSubManager::RegisterCoroutineListener<Ping>();
    Frames(3);
    EXPECT_EQ(app->Routines().Count(), 2u);
    PubSubManager::PublishCoroutineEvent<Other>();  // another type releases nothing
    Frames(1);
    EXPECT_EQ(app->Routines().Count(), 2u);
    // Marks the waiters as released, but each routine notices this on its next check. The count
    // therefore stays at 2 until a frame has run.
    PubSubManager::PublishCoroutineEvent<Ping>();
    EXPECT_EQ(app->Routines().Count(), 2u);  // not before the next check
    Frames(1);
    EXPECT_EQ(app->Routines().Count(), 0u);
}

TEST_F(PubSubWaitTest, RegisteringAgainBeforeTheCheckKeepsEveryWaiterWaiting) {
    PubSubManager::RegisterCoroutineListener<Ping>();
    PubSubManager::PublishCoroutineEvent<Ping>();
    // Registering between the publish and the check takes the release back, also for the first
    // waiter. Both are still there after two frames, and one more publish frees them together.
    PubSubManager::RegisterCoroutineListener<Ping>();
    Frames(2);
    EXPECT_EQ(app->Routines().Count(), 2u);
    PubSubManager::PublishCoroutineEvent<Ping>();
    Frames(1);
    EXPECT_EQ(app->Routines().Count(), 0u);
}

TEST_F(PubSubWaitTest, ListenerRegisteredAfterThePublishStillWaits) {
    PubSubManager::PublishCoroutineEvent<Ping>();  // no counter yet: nothing happens
    PubSubManager::RegisterCoroutineListener<Ping>();
    // The early publish was not remembered, so the routine is still waiting after two checks.
    Frames(2);
    EXPECT_EQ(app->Routines().Count(), 1u);
}

}  // namespace
// Unlike Recorder, this listener is an engine object, so its destruction can be noticed by the
// hub. Its log pointer starts out null and has to be set before an event arrives.
struct SceneRecorder : engine::Object {
    std::vector<std::string>* log = nullptr;
    void OnPing(Ping p) { log->push_back("scene:" + std::to_string(p.value)); }
    void OnPingPlain() { log->push_back("scene:plain"); }
};

TEST_F(PubSubManagerTest, ADestroyedSceneObjectIsNeverCalledEvenIfItForgotToUnregister) {
    auto r = std::make_unique<SceneRecorder>();
    r->log = &log;
    PubSubManager::RegisterListener<Ping>(r.get(), &SceneRecorder::OnPing);
    PubSubManager::RegisterListener<Ping>(r.get(), &SceneRecorder::OnPingPlain);
    PubSubManager::RegisterListener<Ping>(&a, &Recorder::OnPing);
    // Destroying the owner drops its entries from both lists without an unregister call. What
    // remains is the payload listener of a, so the counts are 1 and 0.
    r.reset();
    EXPECT_EQ(PubSubManager::ParameterizedCount<Ping>(), 1u);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<Ping>(), 0u);
    PubSubManager::Publish(Ping{4});
    EXPECT_EQ(log, (std::vector<std::string>{"a:4"}));
}

}  // namespace corvane
