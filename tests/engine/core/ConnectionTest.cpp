#include "engine/core/Connection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Event.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace {

using namespace engine;

struct Ending {
    const char* name;
    std::function<void(Connection&)> end;
};

class ConnectionEnds : public ::testing::TestWithParam<Ending> {};

TEST_P(ConnectionEnds, TheListenerIsNotCalledAgain) {
    Event<int> e;
    int calls = 0;
    auto c = std::make_unique<Connection>(e.Connect(ListenerLife{}, [&calls](int) { ++calls; }));
    e.Invoke(1);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(c->Connected());
    if (GetParam().end)
        GetParam().end(*c);
    else
        c.reset();
    e.Invoke(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);
    if (c) {
        EXPECT_FALSE(c->Connected());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConnectionEnds,
    ::testing::Values(Ending{"Destroyed", nullptr},
                      Ending{"Disconnected", [](Connection& c) { c.Disconnect(); }},
                      Ending{"MoveAssignedOver", [](Connection& c) { c = Connection{}; }},
                      Ending{"MovedFromAndTheNewHolderGoes",
                             [](Connection& c) { Connection taken = std::move(c); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Connection, MoveAssigningAnotherEndsTheOldOneAndKeepsTheNew) {
    Event<> e;
    int a = 0, b = 0;
    Connection held = e.Connect(ListenerLife{}, [&a] { ++a; });
    held = e.Connect(ListenerLife{}, [&b] { ++b; });
    e.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(held.Connected());
}

TEST(Connection, OutlivesItsEvent) {
    Connection c;
    {
        Event<> e;
        c = e.Connect(ListenerLife{}, [] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();  // the event is gone: nothing to touch
}

TEST(Connection, EndedMidInvokeIsNotReachedLaterInThatInvoke) {
    Event<> e;
    std::vector<std::string> calls;
    Connection second;
    Connection first = e.Connect(ListenerLife{}, [&] {
        calls.push_back("first");
        second.Disconnect();
    });
    second = e.Connect(ListenerLife{}, [&] { calls.push_back("second"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Connection, ListenerEndingItselfMidInvokeRunsOnce) {
    Event<> e;
    int calls = 0;
    Connection self;
    self = e.Connect(ListenerLife{}, [&] {
        ++calls;
        self.Disconnect();
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Connection, AStaleConnectionDoesNotEndTheListenerThatReusedItsSlot) {
    Event<> e;
    int calls = 0;
    Connection old = e.Connect(ListenerLife{}, [] {});
    old.Disconnect();
    Connection fresh = e.Connect(ListenerLife{}, [&calls] { ++calls; });
    old.Disconnect();
    old = Connection{};
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fresh.Connected());
}

TEST(Connection, SlotsFreedInAnyOrderAreReusedAndOnlyLiveListenersRun) {
    Event<> e;
    std::vector<int> calls(12, 0);
    std::vector<Connection> held;
    for (int i = 0; i < 8; ++i)
        held.push_back(e.Connect(ListenerLife{}, [&calls, i] { ++calls[i]; }));
    for (int i : {5, 0, 3})
        held[static_cast<std::size_t>(i)].Disconnect();
    for (int i = 8; i < 12; ++i)  // three take the freed slots, one a new one
        held.push_back(e.Connect(ListenerLife{}, [&calls, i] { ++calls[i]; }));
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(e.Count(), 9u);
    held[0].Disconnect();  // stale: its slot now belongs to another listener
    e.Invoke();
    EXPECT_EQ(e.Count(), 9u);
}

TEST(Connection, ClearingTheEventEndsItsConnections) {
    Event<> e;
    Connection c = e.Connect(ListenerLife{}, [] {});
    e.Clear();
    EXPECT_FALSE(c.Connected());
    Connection again = e.Connect(ListenerLife{}, [] {});
    EXPECT_TRUE(again.Connected());
    EXPECT_FALSE(c.Connected());
}

TEST(Connection, ASnapshotCopyStopsCallingAnEndedConnection) {
    Event<> e;
    int calls = 0;
    Connection c = e.Connect(ListenerLife{}, [&calls] { ++calls; });
    const Event<> copy = e;
    c.Disconnect();
    copy.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(Connection, IsSmall) {
    EXPECT_LE(sizeof(Connection), 3 * sizeof(void*));
}

TEST(ConnectionSet, ClearEndsEveryConnection) {
    Event<> e;
    int calls = 0;
    ConnectionSet set;
    set += e.Connect(ListenerLife{}, [&calls] { ++calls; });
    set += e.Connect(ListenerLife{}, [&calls] { ++calls; });
    e.Invoke();
    set.Clear();
    e.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e.Count(), 0u);
}

// A component that holds an event of its own and listens to it.
struct Echo : Component {
    Event<> ping;
    int heard = 0;
    void Awake() override { Own(ping.Connect(this, &Echo::Heard)); }
    void Heard() {
        ++heard;
        SceneManager::Get().DestroyImmediate(&GetNode());
    }
};

struct Listener : Component {
    int heard = 0;
    void Heard() { ++heard; }
};

class OwnedConnections : public ::testing::Test {
  protected:
    App app;
};

TEST_F(OwnedConnections, EndWhenTheComponentIsDestroyed) {
    Event<> e;
    Node* n = CreateNode("listener");
    auto* l = n->AddComponent<Listener>();
    l->Own(e.Connect(l, &Listener::Heard));
    e.Invoke();
    EXPECT_EQ(l->heard, 1);
    EXPECT_EQ(e.Count(), 1u);
    SceneManager::Get().DestroyImmediate(n);
    EXPECT_EQ(e.Count(), 0u);
    e.Invoke();  // would reach freed memory
}

TEST_F(OwnedConnections, DestroyingTheComponentMidInvokeOfItsOwnEventIsSafe) {
    Node* n = CreateNode("echo");
    auto* echo = n->AddComponent<Echo>();
    app.Tick(0.02f);
    Ref<Echo> ref(echo);
    // The handler frees the component, the event with it, mid-walk.
    echo->ping.Invoke();
    EXPECT_FALSE(ref);
}

TEST_F(OwnedConnections, EndWithTheComponentEvenWhenSomeoneElseStillHoldsTheEvent) {
    Event<> e;
    Node* n = CreateNode("listener");
    auto* l = n->AddComponent<Listener>();
    l->Own(e.Connect(l, &Listener::Heard));
    SceneManager::Get().Destroy(n);
    app.Tick(0.02f);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(ListenerCensus, CountsANamedEventAsSoonAsItIsDeclared) {
    const auto before = ListenerCensus::Counts();
    EXPECT_EQ(before.count("ConnectionTest.Fresh"), 0u);
    {
        Event<int> fresh{"ConnectionTest.Fresh"};
        EXPECT_EQ(ListenerCensus::Counts().at("ConnectionTest.Fresh"), 0u);
        Connection a = fresh.Connect(ListenerLife{}, [](int) {});
        Connection b = fresh.Connect(ListenerLife{}, [](int) {});
        EXPECT_EQ(ListenerCensus::Counts().at("ConnectionTest.Fresh"), 2u);
        EXPECT_EQ(LiveCounts::Now().listeners.at("ConnectionTest.Fresh"), 2u);
        a.Disconnect();
        EXPECT_EQ(ListenerCensus::Counts().at("ConnectionTest.Fresh"), 1u);
        // A copy is a snapshot, not a second source.
        const Event<int> copy = fresh;
        EXPECT_EQ(ListenerCensus::Counts().at("ConnectionTest.Fresh"), 1u);
    }
    EXPECT_EQ(ListenerCensus::Counts().count("ConnectionTest.Fresh"), 0u);
}

TEST(ListenerCensus, UnnamedEventsAreNotCounted) {
    const auto before = ListenerCensus::Counts();
    Event<> plain;
    Connection c = plain.Connect(ListenerLife{}, [] {});
    EXPECT_EQ(ListenerCensus::Counts(), before);
}

}  // namespace
