/*
 * Drives the physics step with small scenes and checks which contact callbacks arrive, how often
 * and in what order. A test places colliders, hangs recorders on their nodes, advances the app in
 * fixed steps and then reads the counters. Motion comes from gravity, from a set velocity, or from
 * moving a kinematic body before each step. The scenes cover triggers, solids, layer filtering,
 * colliders destroyed or disabled midway, and crossings too fast for one step to land inside the
 * volume.
 */
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

namespace velmora_test {
namespace {

using namespace engine;

// Has no Rigidbody, so the volume counts as static. Size is the full edge length centred on pos: a
// depth of 1 at z = 5 spans 4.5 to 5.5.
Node* TriggerVolume(const std::string& name, const glm::vec3& pos, const glm::vec3& size) {
    Node* n = CreateNode(name);
    n->SetPosition(pos);
    n->AddComponent<BoxCollider>(size)->SetIsTrigger(true);
    return n;
}

// The ball overlaps the gate while its centre is between z = 4 and z = 6 (half depth 0.5 plus
// radius 0.5). At 5 units per second that is about 20 steps of 0.02 s, enough to see stays. All
// 150 steps carry it to about z = 15.
TEST_F(PhysicsTest, BodyPassingThroughATriggerRaisesExactlyOneEnterAndOneExit) {
    Node* volume = TriggerVolume("Gate", {0, 0, 5}, {4, 4, 1});
    auto* gateRec = volume->AddComponent<ContactRecorder>();
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 0, 0}, 0.5f);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 5});
    auto* rec = body->GetNode().AddComponent<ContactRecorder>();

    Steps(150);

    EXPECT_GT(body->GetNode().Position().z, 14.0f) << "a trigger does not stop anything";
    for (ContactRecorder* r : {rec, gateRec}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
        EXPECT_GT(r->triggerStay, 0);
        EXPECT_EQ(r->collisionEnter, 0);
    }
    // Each side is handed the other side's collider, not its own.
    EXPECT_EQ(rec->lastTrigger, volume->GetComponent<Collider>());
    EXPECT_EQ(gateRec->lastTrigger, body->GetNode().GetComponent<Collider>());
}

TEST_F(PhysicsTest, ABodyAtRestInsideATriggerKeepsStaying) {
    Node* volume = TriggerVolume("Zone", {0, 0, 0}, {4, 4, 4});
    auto* zone = volume->AddComponent<ContactRecorder>();
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 0, 0}, 0.5f);
    body->SetUseGravity(false);
    Steps(400);  // long enough for a body to fall asleep
    EXPECT_EQ(zone->triggerEnter, 1);
    EXPECT_EQ(zone->triggerExit, 0);
    // The first step reports the enter and the other 399 report a stay, so a step never gives both
    // for one pair, and a body that falls asleep must still be reported.
    EXPECT_EQ(zone->triggerStay, 399);
}

// The boxes coincide fully, one solid and one trigger, but neither node has a Rigidbody. Counters
// never go below zero, so a zero sum means each is zero.
TEST_F(PhysicsTest, StaticCollidersRaiseNothingWithEachOther) {
    auto* a = StaticBox("A", {0, 0, 0}, glm::vec3(2.0f))->AddComponent<ContactRecorder>();
    Node* t = TriggerVolume("T", {0, 0, 0}, glm::vec3(2.0f));
    auto* b = t->AddComponent<ContactRecorder>();
    Steps(5);
    EXPECT_EQ(a->triggerEnter + a->collisionEnter + b->triggerEnter + b->collisionEnter, 0);
}

TEST_F(PhysicsTest, KinematicBodyEntersAStaticTrigger) {
    Node* hoop = TriggerVolume("Hoop", {0, 0, 3}, glm::vec3(1.0f));
    auto* hoopRec = hoop->AddComponent<ContactRecorder>();
    Rigidbody* ball = Body<SphereCollider>("Ball", {0, 0, 0}, 0.25f);
    ball->SetIsKinematic(true);
    // Overlap lasts while the centre is between 2.25 and 3.75. Writing 0.2 per step, i = 12 (2.4)
    // is the first position inside and i = 19 (3.8) the first one outside. The write must come
    // before the step that should see it.
    for (int i = 1; i <= 30; ++i) {
        ball->GetNode().SetPosition({0, 0, 0.2f * i});
        Steps(1);
    }
    EXPECT_EQ(hoopRec->triggerEnter, 1);
    EXPECT_EQ(hoopRec->triggerExit, 1);
}

TEST_F(PhysicsTest, CallbacksReachTheColliderNodeThenTheBodyNodeOncePerPair) {
    std::vector<std::string> log;
    // The log stores node names, so this name is what the expected lines contain.
    Ground()->SetName("Floor");
    Node* racer = CreateNode("Racer");
    racer->SetPosition({0, 2, 0});
    Node* legs = racer->CreateChild("Legs");
    legs->AddComponent<BoxCollider>(glm::vec3(0.5f));
    Node* feet = racer->CreateChild("Feet");
    // Boxes 0.5 deep set 0.6 apart leave a gap of 0.1, so each touches the floor as its own
    // collider.
    feet->SetLocalPosition({0, 0, 0.6f});
    feet->AddComponent<BoxCollider>(glm::vec3(0.5f));
    // Without rotation both boxes stay level and land flat; a tilt could lift one off and add
    // further enters.
    racer->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    legs->AddComponent<ContactRecorder>(&log);
    feet->AddComponent<ContactRecorder>(&log);
    auto* rootRec = racer->AddComponent<ContactRecorder>(&log);

    Steps(100);

    // Each touching collider pair is its own contact; the body's node hears of both.
    EXPECT_EQ(rootRec->collisionEnter, 2);
    const std::vector<std::string> expected{"Legs enter Floor", "Racer enter Floor",
                                            "Feet enter Floor", "Racer enter Floor"};
    std::vector<std::string> enters;
    for (const auto& l : log)
        if (l.find(" enter ") != std::string::npos)
            enters.push_back(l);
    // Which of the two pairs is reported first is left open, so both lists are sorted. Sorting
    // keeps duplicates, so "Racer enter Floor" must still appear twice.
    std::sort(enters.begin(), enters.end());
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(enters, sortedExpected);
    // Per pair: the collider's node first, then its body's.
    for (std::size_t i = 0; i + 1 < log.size(); i += 2)
        EXPECT_EQ(log[i + 1], "Racer enter Floor");
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    struct Case {
        const char* bodyLayer;
        const char* floorLayer;
        bool rests;
    };
    // The settings list "Ignore Unit" before "Unit", while the second case has the unit as the
    // body, so an ignored pair must work in either order. The third case shows that "Ignore Unit"
    // still holds up other layers.
    const Case cases[] = {{"Unit", "Ground", true},
                          {"Unit", "Ignore Unit", false},
                          {"Default", "Ignore Unit", true},
                          {"UnitBall", "Unit", false}};
    float x = 0;
    for (const Case& c : cases) {
        Node* floor = StaticBox("Floor", {x, -0.5f, 0}, {2, 1, 2}, c.floorLayer);
        auto* floorRec = floor->AddComponent<ContactRecorder>();
        Rigidbody* body = Body<SphereCollider>("Body", {x, 1.0f, 0}, 0.5f);
        body->GetNode().SetLayer(Layers::NameToLayer(c.bodyLayer));
        Steps(60);
        SCOPED_TRACE(std::string(c.bodyLayer) + " on " + c.floorLayer);
        // The floor's top is at y = 0, so a resting ball of radius 0.5 sits near 0.5, while one
        // that passes through is far below 0.4 after 60 steps.
        EXPECT_EQ(body->Position().y > 0.4f, c.rests);
        EXPECT_EQ(floorRec->collisionEnter, c.rests ? 1 : 0);
        // Earlier floors and bodies stay in the scene; 10 units between cases keeps floors 2 wide
        // from meeting a neighbour's ball.
        x += 10;
    }
}

// Destroys what it touches, as a pickup would.
struct Eater : Component {
    int eaten = 0;
    void OnTriggerEnter(Collider& other) override {
        ++eaten;
        SceneManager::Get().DestroyImmediate(other.NodePtr());
    }
};

TEST_F(PhysicsTest, DestroyingTheOtherColliderInsideACallbackIsSafe) {
    Node* zone = TriggerVolume("Zone", {0, 0, 0}, glm::vec3(3.0f));
    auto* eater = zone->AddComponent<Eater>();
    auto* rec = zone->AddComponent<ContactRecorder>();
    for (int i = 0; i < 3; ++i) {
        // Centres at x = 0, 0.5 and 1 all lie within the zone's 1.5 half width, and radius 0.2
        // keeps the balls from touching each other.
        Rigidbody* b = Body<SphereCollider>("Snack", {0.5f * i, 0, 0}, 0.2f);
        b->SetUseGravity(false);
    }
    Steps(10);
    EXPECT_EQ(eater->eaten, 3);
    EXPECT_EQ(rec->triggerExit, 0) << "a destroyed collider leaves without an exit";
}

// Each handles one callback and leaves the rest at their defaults, which the physics
// system stops calling once they are reached: the handled one must keep coming.
struct OnlyTriggerEnter : Component {
    int n = 0;
    void OnTriggerEnter(Collider&) override { ++n; }
};
struct OnlyTriggerStay : Component {
    int n = 0;
    void OnTriggerStay(Collider&) override { ++n; }
};
struct OnlyTriggerExit : Component {
    int n = 0;
    void OnTriggerExit(Collider&) override { ++n; }
};
struct OnlyCollisionEnter : Component {
    int n = 0;
    void OnCollisionEnter(const Collision&) override { ++n; }
};
struct OnlyCollisionStay : Component {
    int n = 0;
    void OnCollisionStay(const Collision&) override { ++n; }
};

// The ball overlaps the gates around z = 3 and z = 7, leaves the second at z = 8 and stops at the
// wall near z = 10, so one run yields trigger and collision callbacks. The recorder on the same
// node overrides all of them and serves as the reference count.
TEST_F(PhysicsTest, ComponentsHandlingOneCallbackGetEveryOneOfIt) {
    TriggerVolume("Gate A", {0, 0, 3}, {4, 4, 1});
    TriggerVolume("Gate B", {0, 0, 7}, {4, 4, 1});
    StaticBox("Wall", {0, 0, 11}, {4, 4, 1});
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 0, 0}, 0.5f);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 6});
    Node& ball = body->GetNode();
    auto* enter = ball.AddComponent<OnlyTriggerEnter>();
    auto* stay = ball.AddComponent<OnlyTriggerStay>();
    auto* exit = ball.AddComponent<OnlyTriggerExit>();
    auto* hit = ball.AddComponent<OnlyCollisionEnter>();
    auto* touching = ball.AddComponent<OnlyCollisionStay>();
    auto* all = ball.AddComponent<ContactRecorder>();

    Steps(150);

    // Asserted first, so that the comparisons below can't pass merely because both counts are
    // zero.
    ASSERT_EQ(all->triggerEnter, 2);
    ASSERT_EQ(all->triggerExit, 2);
    ASSERT_EQ(all->collisionEnter, 1);
    EXPECT_EQ(enter->n, all->triggerEnter);
    EXPECT_EQ(stay->n, all->triggerStay);
    EXPECT_EQ(exit->n, all->triggerExit);
    EXPECT_EQ(hit->n, all->collisionEnter);
    EXPECT_EQ(touching->n, all->collisionStay);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAndReenablingEntersAgain) {
    Node* zone = TriggerVolume("Zone", {0, 0, 0}, glm::vec3(3.0f));
    auto* rec = zone->AddComponent<ContactRecorder>();
    Rigidbody* b = Body<SphereCollider>("Ball", {0, 0, 0}, 0.5f);
    b->SetUseGravity(false);
    Steps(3);
    auto* col = b->GetNode().GetComponent<Collider>();
    col->SetEnabled(false);
    Steps(3);
    col->SetEnabled(true);
    Steps(3);
    EXPECT_EQ(rec->triggerEnter, 2);
    // Disabling drops the pair without an exit callback; the second enter is the only sign that
    // the contact had ended.
    EXPECT_EQ(rec->triggerExit, 0);
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

using namespace engine;

// The ball's own collider is the trigger here. One trigger in a pair is enough to make it a
// trigger contact, so a solid hoop also gets trigger callbacks and doesn't block.
TEST_F(PhysicsTest, TriggersCarriedByBodiesMeetStaticVolumesAndSolids) {
    struct Case {
        bool kinematic;
        bool otherIsTrigger;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinematic ? "kinematic" : "dynamic") +
                     (c.otherIsTrigger ? " into a trigger" : " into a solid"));
        Node* hoop = CreateNode("Hoop");
        hoop->SetPosition({x, 0, 3});
        hoop->AddComponent<BoxCollider>(glm::vec3(1.0f))->SetIsTrigger(c.otherIsTrigger);
        auto* hoopRec = hoop->AddComponent<ContactRecorder>();
        Node* ball = CreateNode("Ball");
        ball->SetPosition({x, 0, 0});
        ball->AddComponent<SphereCollider>(0.25f)->SetIsTrigger(true);
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(c.kinematic);
        auto* ballRec = ball->AddComponent<ContactRecorder>();
        for (int i = 1; i <= 30; ++i) {
            // Both branches move the ball 0.2 per step (10 units per second times 0.02 s), so all
            // cases cross the hoop at the same pace and end near z = 6.
            if (c.kinematic)
                ball->SetPosition({x, 0, 0.2f * i});
            else
                body->SetVelocity({0, 0, 10});
            Steps(1);
        }
        EXPECT_EQ(hoopRec->triggerEnter, 1);
        EXPECT_EQ(hoopRec->triggerExit, 1);
        EXPECT_EQ(ballRec->triggerEnter, 1);
        EXPECT_EQ(ballRec->collisionEnter, 0);
        EXPECT_GT(ball->Position().z, 5.0f) << "nothing stops a trigger";
        x += 10;
    }
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

TEST_F(PhysicsTest, ChangingALayerAtRunTimeChangesWhatCollides) {
    Node* floor = StaticBox("Floor", {0, -0.5f, 0}, {4, 1, 4}, "Ground");
    Rigidbody* body = Body<SphereCollider>("Racer", {0, 0.5f, 0}, 0.5f);
    body->GetNode().SetLayer(Layers::NameToLayer("Unit"));
    Steps(20);
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f);
    // The body is already resting on the floor, so the new layer must also break an existing
    // contact, not just filter new ones.
    floor->SetLayer(Layers::NameToLayer("Ignore Unit"));
    Steps(20);
    EXPECT_LT(body->Position().y, 0.0f) << "the floor no longer holds a unit";
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

using namespace engine;

// A gate thinner than one step's travel must still be seen once on the way in and once
// on the way out, whether the ball flies or is carried by its node.
enum class Drive { Velocity, NodeWrite, MovePosition };
struct GateCase {
    Drive drive;
    float speed;
};
class FastGateTest : public PhysicsTest, public ::testing::WithParamInterface<GateCase> {};

// The ball overlaps the gate only while its centre is between 4.8 and 5.8. At speed 150 it moves 3
// per step, from z = 3 to z = 6, so no step ends inside and the crossing must be found along the
// path.
TEST_P(FastGateTest, ABallCrossingAThinTriggerEntersAndLeavesOnce) {
    const GateCase c = GetParam();
    Node* gate = TriggerVolume("Gate", {0, 0, 5.3f}, {4, 4, 0.5f});
    auto* gateRec = gate->AddComponent<ContactRecorder>();
    Rigidbody* ball = Body<SphereCollider>("Ball", {0, 0, 0}, 0.25f);
    auto* ballRec = ball->GetNode().AddComponent<ContactRecorder>();
    ball->SetUseGravity(false);
    ball->SetIsKinematic(c.drive != Drive::Velocity);
    if (c.drive == Drive::Velocity)
        ball->SetVelocity({0, 0, c.speed});
    // Rounding down and adding 2 gives more than 12 units of travel at any speed: about 62 steps
    // at speed 10, about 6 at speed 150.
    const int steps = static_cast<int>(12.0f / (c.speed * kStep)) + 2;
    for (int i = 1; i <= steps; ++i) {
        const glm::vec3 to(0, 0, c.speed * kStep * i);
        if (c.drive == Drive::NodeWrite)
            ball->GetNode().SetPosition(to);
        if (c.drive == Drive::MovePosition)
            ball->MovePosition(to);
        Steps(1);
    }
    ASSERT_GT(ball->GetNode().Position().z, 10.0f);
    for (ContactRecorder* r : {gateRec, ballRec}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, FastGateTest,
    ::testing::Values(GateCase{Drive::Velocity, 10.0f}, GateCase{Drive::Velocity, 80.0f},
                      GateCase{Drive::Velocity, 150.0f}, GateCase{Drive::NodeWrite, 10.0f},
                      GateCase{Drive::NodeWrite, 80.0f}, GateCase{Drive::MovePosition, 150.0f}));

TEST_F(PhysicsTest, AFastBallSkipsAThinTriggerItsLayerIgnores) {
    Node* gate = TriggerVolume("Gate", {0, 0, 5.3f}, {4, 4, 0.5f});
    gate->SetLayer(Layers::NameToLayer("Ignore Unit"));
    auto* gateRec = gate->AddComponent<ContactRecorder>();
    Rigidbody* ball = Body<SphereCollider>("Ball", {0, 0, 0}, 0.25f);
    ball->GetNode().SetLayer(Layers::NameToLayer("Unit"));
    ball->SetUseGravity(false);
    ball->SetVelocity({0, 0, 150.0f});
    Steps(6);
    // Proves the ball went past the gate; otherwise zero enters could just mean it never got
    // there.
    ASSERT_GT(ball->GetNode().Position().z, 10.0f);
    EXPECT_EQ(gateRec->triggerEnter, 0);
}

}  // namespace
}  // namespace velmora_test
