/*
 * Drives small physics scenes through the app loop and checks that relay components on a
 * collider's node pass its contact events on to subscribers. Mover launches a sphere at a trigger
 * volume or a solid wall, Steps advances time, and Watcher, sitting on a different node, writes
 * down what the relays tell it. Relays must be subscribed before the steps that produce the
 * contacts, since the assertions read the log afterwards. The last test uses a free function and a
 * global counter instead of a Watcher.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/utilities/CollisionEnterListener.h"
#include "corvane/utilities/CollisionExitListener.h"
#include "corvane/utilities/CollisionStayListener.h"
#include "corvane/utilities/TriggerEnterListener.h"
#include "corvane/utilities/TriggerEnterListener2D.h"
#include "corvane/utilities/TriggerExitListener.h"
#include "corvane/utilities/TriggerStayListener.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace velmora_test {
namespace {

using namespace engine;

// A platform-like owner that reacts to its volume without owning the callbacks.
struct Watcher : Component {
    std::vector<std::string> seen;
    void Entered(Collider& c) { seen.push_back("enter " + c.GetNode().Name()); }
    void Left(Collider& c) { seen.push_back("exit " + c.GetNode().Name()); }
    void Stayed(Collider&) { ++stays; }
    void Hit(const Collision& c) { seen.push_back("hit " + c.collider->GetNode().Name()); }
    void Parted(const Collision& c) { seen.push_back("part " + c.collider->GetNode().Name()); }
    void Touching(const Collision&) { ++touching; }
    int stays = 0, touching = 0;
};

class RelayTest : public ::testing::Test {
  protected:
    App app;
    // Advances n ticks of 0.02 s, so Steps(100) covers two seconds and a body moving at 5 units a
    // second travels 10 units.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(0.02f);
    }
    // Gravity is switched off so that the given velocity alone decides the path. The body is
    // returned so a test can reach the node's collider or read the velocity later.
    Rigidbody* Mover(const std::string& name, const glm::vec3& from, const glm::vec3& v) {
        Node* n = CreateNode(name);
        n->SetPosition(from);
        n->AddComponent<SphereCollider>(0.5f);
        auto* b = n->AddComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetVelocity(v);
        return b;
    }
};

TEST_F(RelayTest, TriggerRelaysCallTheirSubscribersWithTheOtherCollider) {
    Node* volume = CreateNode("Platform Trigger");
    volume->SetPosition({0, 0, 5});
    volume->AddComponent<BoxCollider>(glm::vec3(3, 3, 1))->SetIsTrigger(true);
    auto* enter = volume->AddComponent<corvane::TriggerEnterListener>();
    auto* exit = volume->AddComponent<corvane::TriggerExitListener>();
    auto* stay = volume->AddComponent<corvane::TriggerStayListener>();
    auto* watcher = CreateNode("Platform")->AddComponent<Watcher>();
    enter->Subscribe(watcher, &Watcher::Entered);
    exit->Subscribe(watcher, &Watcher::Left);
    stay->Subscribe(watcher, &Watcher::Stayed);

    // The racer runs along z from 0 to 10 in the two seconds, through the volume at z = 5 and out
    // again, which yields one enter and one exit.
    Mover("Racer", {0, 0, 0}, {0, 0, 5});
    Steps(100);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"enter Racer", "exit Racer"}));
    EXPECT_GT(watcher->stays, 0);

    // After unsubscribing, a second racer goes unnoticed.
    enter->Unsubscribe(watcher, &Watcher::Entered);
    EXPECT_EQ(enter->SubscriberCount(), 0u);
    Mover("Second", {0, 0, 0}, {0, 0, 5});
    Steps(100);
    // The exit relay is still subscribed, so this line proves the second racer did cross the
    // volume; the missing enter entry is then due to the unsubscribe and not to a miss.
    EXPECT_EQ(watcher->seen.back(), "exit Second");
    EXPECT_EQ(std::count(watcher->seen.begin(), watcher->seen.end(), "enter Second"), 0);
}

TEST_F(RelayTest, CollisionRelaysPassTheContactRecord) {
    Node* wall = CreateNode("Wall");
    wall->SetPosition({0, 0, 5});
    wall->AddComponent<BoxCollider>(glm::vec3(3, 3, 1));
    auto* enter = wall->AddComponent<corvane::CollisionEnterListener>();
    auto* exit = wall->AddComponent<corvane::CollisionExitListener>();
    auto* stay = wall->AddComponent<corvane::CollisionStayListener>();
    auto* watcher = CreateNode("Watcher")->AddComponent<Watcher>();
    enter->Subscribe(watcher, &Watcher::Hit);
    exit->Subscribe(watcher, &Watcher::Parted);
    stay->Subscribe(watcher, &Watcher::Touching);

    Rigidbody* ball = Mover("Ball", {0, 0, 0}, {0, 0, 5});
    // Full bounciness on both colliders sends the ball back off the wall, and that separation is
    // what gives the exit relay something to report.
    ball->GetNode().GetComponent<Collider>()->SetBounciness(1.0f);
    wall->GetComponent<Collider>()->SetBounciness(1.0f);
    Steps(100);
    // Fatal on purpose: the next two lines index the log and need both entries to exist.
    ASSERT_GE(watcher->seen.size(), 2u);
    EXPECT_EQ(watcher->seen[0], "hit Ball");
    EXPECT_EQ(watcher->seen[1], "part Ball");
    EXPECT_LT(ball->Velocity().z, 0.0f) << "it bounced back";
}

void CountEntry(Collider&);
int g_entries = 0;
void CountEntry(Collider&) {
    ++g_entries;
}

TEST_F(RelayTest, TwoDimensionalVariantWorksOnTheSameWorld) {
    Node* volume = CreateNode("Pad");
    volume->AddComponent<BoxCollider>(glm::vec3(2.0f))->SetIsTrigger(true);
    auto* relay = volume->AddComponent<corvane::TriggerEnterListener2D>();
    // The counter is global and outlives a test run, so it is cleared before subscribing.
    g_entries = 0;
    // Subscribing the same function twice keeps two entries. One racer therefore counts 2, and a
    // single Unsubscribe takes away one entry and leaves one.
    relay->Subscribe(&CountEntry);
    relay->Subscribe(&CountEntry);
    // With no velocity the racer never travels into the pad; it starts at the origin, overlapping
    // it, and that overlap has to count as an entry.
    Mover("Racer", {0, 0, 0}, {0, 0, 0});
    Steps(5);
    EXPECT_EQ(g_entries, 2);
    relay->Unsubscribe(&CountEntry);
    EXPECT_EQ(relay->SubscriberCount(), 1u);
}

}  // namespace
}  // namespace velmora_test
