// Every way of listening hands back a connection; a component that owns its connections
// is never called once it is destroyed, with no removal written by hand.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "corvane/support/FrameworkTest.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/LiveCounts.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"

namespace corvane {
namespace {

struct Ping {};
struct Payload {
    int value = 0;
};

int g_heard = 0;

struct Subscriber : engine::Component {
    void Hit() { ++g_heard; }
    void Took(Payload p) { g_heard += p.value; }
    void Changed(GameState) { ++g_heard; }
    void Entered(engine::Collider&) { ++g_heard; }
};

// What the table's cases share: a subscriber and the things it may listen to.
struct World {
    Subscriber* subscriber = nullptr;
    engine::Button* button = nullptr;
    TriggerEnterListener* relay = nullptr;
    engine::Collider* other = nullptr;
};

struct Mechanism {
    const char* name;
    std::function<engine::Connection(World&)> connect;
    std::function<void(World&)> raise;
};

class ComponentConnections : public testing::FrameworkTest,
                             public ::testing::WithParamInterface<Mechanism> {
  protected:
    ComponentConnections() {
        InputManager::Initialize();
        g_heard = 0;
        w.subscriber = engine::CreateNode("subscriber")->AddComponent<Subscriber>();
        w.button = engine::CreateNode("button")->AddComponent<engine::Button>();
        w.relay = engine::CreateNode("volume")->AddComponent<TriggerEnterListener>();
        w.other = engine::CreateNode("unit")->AddComponent<engine::BoxCollider>(glm::vec3(1));
    }
    World w;
};

TEST_P(ComponentConnections, ADestroyedSubscriberIsNotCalledAgain) {
    const Mechanism& m = GetParam();
    w.subscriber->Own(m.connect(w));
    m.raise(w);
    ASSERT_EQ(g_heard, 1);
    engine::SceneManager::Get().DestroyImmediate(&w.subscriber->GetNode());
    m.raise(w);  // a call now would reach freed memory
    EXPECT_EQ(g_heard, 1);
}

TEST_P(ComponentConnections, ADestroyedSubscriberIsNotCalledEvenWhileItsConnectionIsHeldElsewhere) {
    const Mechanism& m = GetParam();
    engine::Connection kept = m.connect(w);
    engine::SceneManager::Get().DestroyImmediate(&w.subscriber->GetNode());
    m.raise(w);
    EXPECT_EQ(g_heard, 0);
}

TEST_P(ComponentConnections, AConnectionEndedMidLifeStopsTheCallsAndTheComponentLives) {
    const Mechanism& m = GetParam();
    engine::Connection c = m.connect(w);
    m.raise(w);
    c.Disconnect();
    m.raise(w);
    EXPECT_EQ(g_heard, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Mechanisms, ComponentConnections,
    ::testing::Values(
        Mechanism{
            "BusWithoutPayload",
            [](World& w) { return PubSubManager::Connect<Ping>(w.subscriber, &Subscriber::Hit); },
            [](World&) { PubSubManager::Publish(Ping{}); }},
        Mechanism{"BusWithPayload",
                  [](World& w) {
                      return PubSubManager::Connect<Payload>(w.subscriber, &Subscriber::Took);
                  },
                  [](World&) { PubSubManager::Publish(Payload{1}); }},
        Mechanism{"ClassLevelNotification",
                  [](World& w) {
                      return GameStateManager::OnGameStateChange().Connect(w.subscriber,
                                                                           &Subscriber::Changed);
                  },
                  [](World&) { GameStateManager::OnGameStateChange().Invoke(GameState::Menu); }},
        Mechanism{
            "ObjectEvent",
            [](World& w) { return w.button->onClick.Connect(w.subscriber, &Subscriber::Hit); },
            [](World& w) { w.button->onClick.Invoke(); }},
        Mechanism{"ColliderRelay",
                  [](World& w) { return w.relay->Connect(w.subscriber, &Subscriber::Entered); },
                  [](World& w) { w.relay->OnTriggerEnter(*w.other); }},
        Mechanism{"InputKey",
                  [](World& w) {
                      return InputManager::Connect(KeyEventType::KeyDown, engine::KeyCode::B,
                                                   w.subscriber, &Subscriber::Hit);
                  },
                  [](World&) {
                      InputManager::SimulateKeyPress(KeyEventType::KeyDown, engine::KeyCode::B);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

class BusConnections : public testing::FrameworkTest {};

TEST_F(BusConnections, AResetOfTheBusEndsItsConnectionsAndTheyOutliveIt) {
    int heard = 0;
    engine::Connection c = PubSubManager::Connect<Payload>(
        engine::ListenerLife{}, ParameterizedAction<Payload>([&heard](Payload) { ++heard; }));
    PubSubManager::Reset();
    PubSubManager::Publish(Payload{});
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(c.Connected());
}

TEST_F(BusConnections, TheBusAndTheNotificationsAreCountedByName) {
    const auto before = engine::LiveCounts::Now().listeners;
    engine::Connection bus = PubSubManager::Connect<Ping>(+[] {});
    engine::Connection state = GameStateManager::OnGameStateChange().Connect(+[](GameState) {});
    const auto during = engine::LiveCounts::Now().listeners;
    EXPECT_EQ(during.at("bus"), before.at("bus") + 1);
    EXPECT_EQ(during.at("OnGameStateChange"), before.at("OnGameStateChange") + 1);
    bus.Disconnect();
    state.Disconnect();
    EXPECT_EQ(engine::LiveCounts::Now().listeners, before);
}

}  // namespace
}  // namespace corvane
