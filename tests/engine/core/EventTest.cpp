/*
 * Checks how an event list matches, calls and drops its handlers. The listeners append
 * "name:value" strings to one shared list, so a single comparison covers who was called, in what
 * order and with which argument. The fixture empties that list before each test. Plain listeners
 * are matched by owner and method, keyed ones by an id the caller keeps, and those derived from
 * Object also drop out of the event when they die.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    void OnValue(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { g_calls.push_back(name + "-other:" + std::to_string(v)); }
};
void StaticHandler(int v) {
    g_calls.push_back("static:" + std::to_string(v));
}

class EventTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(EventTest, IdentityIsOwnerAndHandler) {
    // The list holds four entries, two of them owned by a, so neither the owner nor the method
    // alone is enough to pick one.
    Event<int> e;
    Listener a{"a"}, b{"b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&StaticHandler);
    EXPECT_FALSE(e.Remove(&b, &Listener::Other));  // same method, other owner: no match
    EXPECT_TRUE(e.Remove(&a, &Listener::OnValue));
    e.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:1", "a-other:1", "static:1"}));
    EXPECT_TRUE(e.Remove(&StaticHandler));
    EXPECT_FALSE(e.Remove(&StaticHandler));
}

TEST_F(EventTest, RemoveTakesTheLastMatchOnly) {
    Event<int> e;
    Listener a{"a"}, b{"b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    // The entries are a, b, a. Taking the last match leaves a, b; taking the first would leave b,
    // a and give "b:2" before "a:2".
    e.Remove(&a, &Listener::OnValue);
    e.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventTest, ChangesDuringInvocationApplyFromTheNextOne) {
    Event<int> e;
    Listener late{"late"};
    Listener first{"first"};
    // A lambda has no owner and method to be matched by, so it is added under a key, which the
    // handler itself can also use to remove it.
    const auto selfKey = ListenerId::Keyed(&e, 1);
    e.Add(selfKey, [&](int v) {
        g_calls.push_back("self:" + std::to_string(v));
        e.Remove(selfKey);                     // removes itself
        e.Add(&late, &Listener::OnValue);      // joins later
        e.Remove(&first, &Listener::OnValue);  // still called this time
    });
    e.Add(&first, &Listener::OnValue);
    // The walk goes over the list as it was at the start: first is still called although self has
    // just removed it, and late is not called although it was added. The second Invoke finds late
    // alone.
    e.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self:1", "first:1"}));
    g_calls.clear();
    e.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late:2"}));
}

TEST_F(EventTest, RemoveOwnerDropsEveryHandlerOfIt) {
    Event<int> e;
    Listener a{"a"}, b{"b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::Other);
    e.Add(&b, &Listener::OnValue);
    // Matches on the owner alone, so both of a's entries go with one call.
    e.RemoveOwner(&a);
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:3"}));
}

// A scene object that forgets to remove its handler must not be called after it dies.
struct SceneListener : Object {
    std::string name;
    explicit SceneListener(std::string n) : name(std::move(n)) {}
    void OnValue(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
};

TEST_F(EventTest, ASceneObjectsHandlerEndsWithItEvenIfNeverRemoved) {
    Event<int> e;
    auto dying = std::make_unique<SceneListener>("dying");
    SceneListener kept{"kept"};
    e.Add(dying.get(), &SceneListener::OnValue);
    e.Add(&kept, &SceneListener::OnValue);
    e.Invoke(1);
    // No Remove comes before this. The event has to notice the death by itself, or the second
    // Invoke would call into freed memory.
    dying.reset();
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"dying:1", "kept:1", "kept:2"}));
}

TEST_F(EventTest, DeadListenersAreDroppedSoRepeatedLifetimesDoNotGrowTheList) {
    Event<int> e;
    for (int i = 0; i < 100; ++i) {
        auto l = std::make_unique<SceneListener>("l");
        // Each listener dies at the end of its pass, and the allocator may give the next one the
        // same address, so dead entries can share an identity with live ones.
        e.Add(l.get(), &SceneListener::OnValue);
    }
    SceneListener last{"last"};
    e.Add(&last, &SceneListener::OnValue);
    EXPECT_EQ(e.Count(), 1u);
    // A dead twin with the same identity is not what Remove takes away.
    EXPECT_TRUE(e.Remove(&last, &SceneListener::OnValue));
    EXPECT_EQ(e.Count(), 0u);
}

TEST_F(EventTest, ReserveKeepsListenersAndLeavesARunningInvocationAlone) {
    Event<int> e;
    Listener a{"a"}, b{"b"}, c{"c"};
    e.Reserve(2);  // room before any listener
    e.Add(&a, &Listener::OnValue);
    e.Reserve(8);  // more room, the listener stays
    EXPECT_EQ(e.Count(), 1u);
    // Reserving from a handler, while the list is walked, must not cut that walk short.
    e.Add(ListenerId::Keyed(&b, 1), [&](int v) {
        e.Reserve(16);
        e.Add(&c, &Listener::OnValue);
        g_calls.push_back("b:" + std::to_string(v));
    });
    // Added after the reserving handler, so this is the entry that would go uncalled if Reserve
    // cut the walk short.
    e.Add(&b, &Listener::Other);
    e.Invoke(1);
    // Each run of the keyed handler adds c once more. Removing it here means c was added once, and
    // so is called once by the second Invoke.
    e.Remove(ListenerId::Keyed(&b, 1));
    e.Invoke(2);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a:1", "b:1", "b-other:1", "a:2", "b-other:2", "c:2"}));
}

}  // namespace
