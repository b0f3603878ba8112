/*
 * Puts rigid bodies into small scenes, advances the simulation and checks where they end up, how
 * fast they move and which callbacks fired. A test builds nodes, colliders and bodies with the
 * fixture's helpers, then moves time on in one of two ways: Steps runs a number of fixed physics
 * steps, while app.Tick runs rendered frames and is used where a component's Update writes to the
 * body. Poses flow both ways between node and body, so a test that writes a node runs at least one
 * step before reading the body back.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace velmora_test {
namespace {

using namespace engine;

TEST_F(PhysicsTest, DroppedBodyRestsOnBoxAndRaisesOneCollisionEnter) {
    Node* ground = Ground();
    auto* groundRec = ground->AddComponent<ContactRecorder>();
    Rigidbody* body = Body<BoxCollider>("Crate", {0, 3, 0}, glm::vec3(1.0f));
    auto* rec = body->GetNode().AddComponent<ContactRecorder>();

    // The crate's centre falls 2.5 to its rest height of 0.5, which takes about 0.71 s or 36
    // steps. The remaining steps leave ample room for more than 50 stay callbacks.
    Steps(150);

    EXPECT_NEAR(body->GetNode().Position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(rec->collisionExit, 0);
    EXPECT_GT(rec->collisionStay, 50);
    EXPECT_EQ(groundRec->collisionEnter, 1);
    ASSERT_EQ(rec->lastEnter.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(rec->lastEnter.thisCollider, body->GetNode().GetComponent<Collider>());
    // The ground has a collider but no Rigidbody, so the crate's record carries a null body.
    EXPECT_EQ(rec->lastEnter.rigidbody, nullptr);
    // Must stop the test here if empty, since the next checks index contacts[0].
    ASSERT_FALSE(rec->lastEnter.contacts.empty());
    // Normals point away from the other collider; the fall shows as the ground coming up.
    EXPECT_GT(rec->lastEnter.contacts[0].normal.y, 0.9f);
    // The velocity is the other side's minus the crate's own: 0 - (-7) gives about +7 after a 2.5
    // fall, so the sign is positive although the crate moves down.
    EXPECT_GT(rec->lastEnter.relativeVelocity.y, 1.0f);
    EXPECT_LT(groundRec->lastEnter.contacts[0].normal.y, -0.9f);
}

// Falling from high up, a body moves several times its own size in one step; it must
// still stop on a thin plate, once.
class FastDropTest : public PhysicsTest, public ::testing::WithParamInterface<Collider::Kind> {};

TEST_P(FastDropTest, ABodyFallingFastOntoAThinPlateRestsOnItWithOneEnter) {
    // Centre at -0.025 with thickness 0.05 puts the top face at exactly 0, so the expected rest
    // height is simply half the shape's height.
    Node* plate = StaticBox("Plate", {0, -0.025f, 0}, {3, 0.05f, 3});
    auto* plateRec = plate->AddComponent<ContactRecorder>();
    const glm::vec3 start(0, 200, 0);
    float rest = 0.0f;
    Rigidbody* body = nullptr;
    // There is no default case: a kind added to the instantiation without a case here leaves body
    // null, and the GetNode call below dereferences it.
    switch (GetParam()) {
        case Collider::Kind::Sphere:
            body = Body<SphereCollider>("Ball", start, 0.3f);
            rest = 0.3f;
            break;
        case Collider::Kind::Box:
            body = Body<BoxCollider>("Crate", start, glm::vec3(0.5f));
            rest = 0.25f;
            break;
        case Collider::Kind::Capsule:
            body = Body<CapsuleCollider>("Racer", start, 0.3f, 1.5f);
            rest = 0.75f;
            break;
    }
    auto* rec = body->GetNode().AddComponent<ContactRecorder>();
    // The fall alone takes about 6.4 s, some 320 steps; the rest is time to settle.
    Steps(600);
    EXPECT_NEAR(body->GetNode().Position().y, rest, 0.02f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(rec->collisionExit, 0);
    EXPECT_EQ(plateRec->collisionEnter, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastDropTest,
                         ::testing::Values(Collider::Kind::Sphere, Collider::Kind::Box,
                                           Collider::Kind::Capsule));

TEST_F(PhysicsTest, FreezingRotationAboutXAndZKeepsAPushedCapsuleUpright) {
    Ground();
    // Both runs share one world, and the first capsule stays in it. It has to be more than 1 unit
    // away (two radii of 0.5) before the second is created at the same start, which the check on x
    // below also covers.
    auto run = [&](bool frozen) {
        Rigidbody* body = Body<CapsuleCollider>("Racer", {0, 1.01f, 0}, 0.5f, 2.0f);
        if (frozen)
            body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                                 RigidbodyConstraints::FreezeRotationZ);
        body->AddForce({4, 0, 2}, ForceMode::Impulse);
        body->AddTorque({3, 2, 3}, ForceMode::Impulse);
        Steps(60);
        return &body->GetNode();
    };
    Node* upright = run(true);
    // A dot product of 0.999 allows a tilt of about 2.5 degrees; the 0.95 used for the free
    // capsule asks for more than 18.
    EXPECT_GT(glm::dot(upright->Up(), glm::vec3(0, 1, 0)), 0.999f);
    const float yaw = upright->EulerAngles().y;
    // Turns an angle in 0 to 360 into its distance from zero in either direction, so 350 counts as
    // 10.
    EXPECT_GT(std::min(yaw, 360.0f - yaw), 5.0f) << "yaw must stay free";
    EXPECT_GT(upright->Position().x, 1.0f);

    // The same push without the constraint tips a capsule over.
    Node* free = run(false);
    EXPECT_LT(glm::dot(free->Up(), glm::vec3(0, 1, 0)), 0.95f);
}

// Writes the drive velocity once per rendered frame, as the racers do.
struct Drive : Component {
    Rigidbody* body = nullptr;
    glm::vec3 velocity{0, 0, 5};
    // Looks the body up once, so the Rigidbody must already be on the node when Start runs.
    void Start() override { body = GetNode().GetComponent<Rigidbody>(); }
    // Replaces all three components, so with y at 0 any fall speed gained since the last frame is
    // wiped. That suits a body already standing on the ground; KeepFalling covers the airborne
    // case.
    void Update() override { body->SetVelocity(velocity); }
};

TEST_F(PhysicsTest, VelocitySetEveryFrameMovesAtThatSpeedAlongTheGround) {
    Ground(0.0f, 200.0f);
    Rigidbody* body = Body<CapsuleCollider>("Racer", {0, 1.0f, 0}, 0.5f, 2.0f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationZ);
    body->GetNode().AddComponent<Drive>();
    // One second to settle and get up to speed before measuring. The next 120 frames last 2 s,
    // hence the division by 2 below.
    for (int i = 0; i < 60; ++i)
        app.Tick(app.FrameStep());
    const glm::vec3 a = body->GetNode().Position();
    for (int i = 0; i < 120; ++i)
        app.Tick(app.FrameStep());
    const glm::vec3 b = body->GetNode().Position();
    EXPECT_NEAR((b.z - a.z) / 2.0f, 5.0f, 5.0f * 0.02f);
    EXPECT_NEAR(b.x, 0.0f, 0.01f);
    EXPECT_NEAR(b.y, 1.0f, 0.05f);
}

// Ground friction must not eat into a velocity the game writes every frame, whatever
// the shape resting on the ground and however slow the drive.
struct DriveCase {
    Collider::Kind shape;
    // Written along +z, in units per second; also scales the tolerance, so a drive of 2 may be off
    // by only 0.02.
    float speed;
};
class DrivenBodyTest : public PhysicsTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DrivenBodyTest, KeepsTheWrittenSpeedOnTheGround) {
    const DriveCase c = GetParam();
    Ground(0.0f, 200.0f);
    // Start heights are half of each shape's height, so the bodies begin in contact with the
    // ground at 0 instead of dropping onto it.
    Rigidbody* body = c.shape == Collider::Kind::Box
                          ? Body<BoxCollider>("Crate", {0, 0.5f, 0}, glm::vec3(1.0f))
                      : c.shape == Collider::Kind::Sphere
                          ? Body<SphereCollider>("Ball", {0, 0.5f, 0}, 0.5f)
                          : Body<CapsuleCollider>("Racer", {0, 1.0f, 0}, 0.5f, 2.0f);
    // With rotation about X frozen a sphere driven along z cannot roll, so it has to slide and
    // meets ground friction as the box does.
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationZ);
    body->GetNode().AddComponent<Drive>()->velocity = {0, 0, c.speed};
    for (int i = 0; i < 60; ++i)
        app.Tick(app.FrameStep());
    const float from = body->GetNode().Position().z;
    for (int i = 0; i < 120; ++i)
        app.Tick(app.FrameStep());
    EXPECT_NEAR((body->GetNode().Position().z - from) / 2.0f, c.speed, c.speed * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DrivenBodyTest,
                         ::testing::Values(DriveCase{Collider::Kind::Capsule, 2.0f},
                                           DriveCase{Collider::Kind::Capsule, 12.0f},
                                           DriveCase{Collider::Kind::Box, 2.0f},
                                           DriveCase{Collider::Kind::Sphere, 3.0f}));

// One throw from origin to target. gravity is the signed y component and must be negative; apex is
// measured from the origin, not from zero, and must reach at least the target's height, or the
// square roots in the test get a negative argument.
struct Launch {
    float gravity;
    glm::vec3 origin, target;
    float apex;
};

class BallisticTest : public PhysicsTest, public ::testing::WithParamInterface<Launch> {};

// Splits the flight into a rise to the apex and a fall to the target, derives the launch velocity
// from the two times, then compares the simulated position after that long. Second case: tUp =
// sqrt(10/10) = 1, tDown = sqrt(40/10) = 2, so t = 3 and v = (0, 10, 4), run for 150 steps.
// Nothing stands at the target; the body is just read at that moment.
TEST_P(BallisticTest, LandsWithinTwoPercentOfTheAnalyticPoint) {
    const Launch l = GetParam();
    Physics::SetGravity({0, l.gravity, 0});
    const float g = l.gravity;
    const float tUp = std::sqrt(-2.0f * l.apex / g);
    const float tDown = std::sqrt(2.0f * (l.target.y - l.origin.y - l.apex) / g);
    const float t = tUp + tDown;
    const glm::vec3 d = l.target - l.origin;
    const glm::vec3 v(d.x / t, -g * tUp, d.z / t);

    Rigidbody* body = Body<SphereCollider>("Ball", l.origin, 0.1f);
    body->SetVelocity(v);
    // Rounds to the nearest whole step, so the read may be up to half a step, 0.01 s, away from
    // the exact landing time.
    Steps(static_cast<int>(std::lround(t / kStep)));
    const glm::vec3 landed = body->GetNode().Position();
    // The allowance is 2% of the straight line from origin to target, height included: about 0.38
    // for the second case but only 0.05 for the lob over 2.5.
    EXPECT_LE(glm::length(landed - l.target), 0.02f * glm::length(d))
        << "landed at " << landed.x << ", " << landed.y << ", " << landed.z;
}

// The lobs catch an integrator that adds a step's full pull before moving. It would land low by g
// * step * t / 2: for the fifth case 10 * 0.02 * 1.8 / 2 = 0.18, well over the 0.05 allowed.
INSTANTIATE_TEST_SUITE_P(Arcs, BallisticTest,
                         ::testing::Values(Launch{-10.0f, {0, 0, 0}, {0, 0, 10}, 5.0f},
                                           Launch{-10.0f, {0, 15, 0}, {0, 0, 12}, 5.0f},
                                           Launch{-9.81f, {2, 3, 0}, {-4, 1, 30}, 6.0f},
                                           Launch{-25.0f, {0, 10, 0}, {3, 8, 40}, 8.0f},
                                           // high lobs over a short way, where each
                                           // step's share of the pull shows most
                                           Launch{-10.0f, {0, 0, 0}, {0, 0, 2.5f}, 4.05f},
                                           Launch{-20.0f, {0, 0, 0}, {0, 0, 5}, 2.5f}));

// Racers keep the vertical velocity they read and write it back every frame; that must
// not take anything off gravity while they are in the air.
struct KeepFalling : Component {
    Rigidbody* body = nullptr;
    void Start() override { body = GetNode().GetComponent<Rigidbody>(); }
    void Update() override {
        // Reads the whole velocity first and replaces only z, so the y written back is the fall
        // speed reached so far.
        glm::vec3 v = body->Velocity();
        v.z = 5.0f;
        body->SetVelocity(v);
    }
};

TEST_F(PhysicsTest, ABodyWhoseVelocityIsRewrittenEveryFrameStillFallsUnderFullGravity) {
    Physics::SetGravity({0, -10, 0});
    Rigidbody* body = Body<SphereCollider>("Racer", {0, 100, 0}, 0.5f);
    body->GetNode().AddComponent<KeepFalling>();
    for (int i = 0; i < 60; ++i)
        app.Tick(app.FrameStep());
    // The expected drop, 0.5 * 10 * 1 * 1 = 5, grows with the square of the elapsed time, so the
    // clock is checked before the distance.
    ASSERT_NEAR(engine::Time::TimeSinceStart(), 1.0f, 1e-3f);
    EXPECT_NEAR(100.0f - body->GetNode().Position().y, 5.0f, 0.15f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsNodeAndKeepsItsPoseWhenMadeDynamic) {
    Rigidbody* body = Body<BoxCollider>("Piece", {1, 5, 2}, glm::vec3(1.0f));
    body->SetIsKinematic(true);
    const glm::quat turned = EulerToQuat({0, 30, 0});
    Steps(10);
    EXPECT_NEAR(body->Position().y, 5.0f, 1e-4f) << "kinematic bodies do not fall";

    body->GetNode().SetPositionAndRotation({3, 6, 2}, turned);
    // The kinematic body takes its node's pose during a step, so one has to run before the body is
    // read.
    Steps(1);
    EXPECT_LT(glm::length(body->Position() - glm::vec3(3, 6, 2)), 1e-4f);

    body->SetIsKinematic(false);
    EXPECT_LT(glm::length(body->Position() - glm::vec3(3, 6, 2)), 1e-4f);
    // A quaternion and its negative describe the same rotation, so the dot product may be near -1
    // as well as 1.
    EXPECT_GT(std::abs(glm::dot(body->Rotation(), turned)), 0.9999f);
    Steps(1);
    const glm::vec3 p = body->GetNode().Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_LT(p.y, 6.0f);
    // From rest, one step falls 9.81 * 0.02 * 0.02, about 0.004. Had the jump of 2 in x and 1 in y
    // within one step been kept as velocity, the body would have shot off instead.
    EXPECT_GT(p.y, 5.99f) << "it starts from rest";
    EXPECT_GT(std::abs(glm::dot(body->GetNode().Rotation(), turned)), 0.9999f);
}

// A kinematic body that has held still for a while is left out of the step (a course holds
// hundreds); every way of moving or changing it must bring it back, and a ball dropped on it
// afterwards lands where it now is.
TEST_F(PhysicsTest, AKinematicBodyLongStillTakesEveryChange) {
    struct Case {
        const char* what;
        void (*change)(Rigidbody& platform, Node& holder);
        // Half the platform's height of 1 plus its shift: moved to y = 2 the top is at 2.5.
        float top;  // where the platform's top is afterwards (-1: it is gone from under)
    };
    const Case cases[] = {
        {"its node written",
         [](Rigidbody& p, Node&) {
             p.GetNode().SetLocalPosition({0, 2, 0});
         },
         2.5f},
        {"its parent written",
         [](Rigidbody&, Node& h) { h.SetPosition(h.Position() + glm::vec3(0, 1, 0)); }, 1.5f},
        {"MovePosition",
         [](Rigidbody& p, Node&) { p.MovePosition(p.GetNode().Position() + glm::vec3(0, 3, 0)); },
         3.5f},
        {"scaled",
         [](Rigidbody& p, Node&) {
             // Tripling the height about the centre at 0 raises the top from 0.5 to 1.5.
             p.GetNode().SetLocalScale({1, 3, 1});
         },
         1.5f},
        {"given a layer the ball ignores",
         [](Rigidbody& p, Node&) { p.GetNode().SetLayer(Layers::NameToLayer("Ignore Unit")); },
         -1.0f},
        {"made dynamic", [](Rigidbody& p, Node&) { p.SetIsKinematic(false); }, -1.0f},
    };
    // platforms, holders and the later balls are all indexed by case, so entry i of each belongs
    // to cases[i].
    std::vector<Rigidbody*> platforms;
    std::vector<Node*> holders;
    // Lanes are 10 apart and platforms 4 wide, so the cases do not touch each other.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Node* holder = CreateNode("Holder");
        holder->SetPosition({10.0f * static_cast<float>(i), 0, 0});
        Rigidbody* p = Body<BoxCollider>("Platform", holder->Position(), glm::vec3(4, 1, 4));
        p->GetNode().SetParent(holder);
        p->SetIsKinematic(true);
        platforms.push_back(p);
        holders.push_back(holder);
    }
    // Lets the platforms hold still long enough to be left out of the step; applying the changes
    // straight away would not test the return.
    Steps(20);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        cases[i].change(*platforms[i], *holders[i]);
    // Gives the changes time to take hold before a ball exists. The platform made dynamic also
    // gets a head start, so the ball falling behind it under the same gravity does not catch up.
    Steps(2);
    std::vector<Rigidbody*> balls;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Rigidbody* ball = Body<SphereCollider>("Ball", {10.0f * static_cast<float>(i), 5, 0}, 0.5f);
        // The layer case depends on this: the platform's new layer is ignored by the ball only
        // while the ball is on this one.
        ball->GetNode().SetLayer(Layers::NameToLayer("Unit"));
        balls.push_back(ball);
    }
    Steps(150);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const float y = balls[i]->GetNode().Position().y;
        // A negative top marks the cases with no support. Three seconds of free fall from 5 end
        // far below -1, while a held ball rests its radius of 0.5 above the top.
        if (cases[i].top < 0)
            EXPECT_LT(y, -1.0f) << "nothing holds the ball up";
        else
            EXPECT_NEAR(y, cases[i].top + 0.5f, 0.05f);
    }
}

TEST_F(PhysicsTest, MovingAKinematicBodyPushesDynamicOnes) {
    Ground();
    Rigidbody* pusher = Body<BoxCollider>("Pusher", {-3, 0.5f, 0}, glm::vec3(1.0f));
    pusher->SetIsKinematic(true);
    Rigidbody* crate = Body<BoxCollider>("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
    // Moves the target 0.1 per step, from -2.9 to 2.0, with a step after each so that the body
    // sweeps the distance and shoves the crate instead of jumping past it.
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition({-3.0f + 0.1f * i, 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetNode().Position().x, 2.0f, 1e-3f);
    // The pusher's front face ends at 2.5, so a crate lying ahead of it has its centre near 3 or
    // beyond.
    EXPECT_GT(crate->GetNode().Position().x, 2.5f);
}

TEST_F(PhysicsTest, WritingTheNodeTeleportsTheBody) {
    Ground();
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 0.5f, 0}, 0.5f);
    Steps(20);
    body->SetVelocity({1, 0, 0});
    body->GetNode().SetPosition({10, 3, -4});
    Steps(1);
    const glm::vec3 p = body->Position();
    // One step of 0.02 s at speed 1 adds 0.02 to the written 10.
    EXPECT_NEAR(p.x, 10.02f, 1e-3f) << "the velocity survives a teleport";
    EXPECT_NEAR(p.z, -4.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 0.01f);

    // Moving a parent carries its child body along.
    Node* holder = CreateNode("Holder");
    body->GetNode().SetParent(holder);
    // The holder was at the origin when the body joined it, so this adds 20 to the body's height
    // of about 3. The tolerance covers the small fall in these steps.
    holder->SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(body->Position().y, 23.0f, 0.05f);
}

TEST_F(PhysicsTest, GravitySwitchAndSettings) {
    EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-5f);
    Rigidbody* floating = Body<SphereCollider>("Floating", {0, 5, 0}, 0.5f);
    floating->SetUseGravity(false);
    Rigidbody* falling = Body<SphereCollider>("Falling", {5, 5, 0}, 0.5f);
    Steps(50);
    EXPECT_NEAR(floating->Position().y, 5.0f, 1e-4f);
    // Fifty steps make one second, so the drop is half of 9.81.
    EXPECT_NEAR(falling->Position().y, 5.0f - 0.5f * 9.81f, 0.15f);
    Physics::SetGravity({0, 0, 0});
    // Switching gravity off removes the acceleration, not the speed already gained, so the value
    // taken here must still hold ten steps later.
    const float v = falling->Velocity().y;
    Steps(10);
    EXPECT_NEAR(falling->Velocity().y, v, 1e-4f);
}

TEST_F(PhysicsTest, AutomaticSimulationOffFreezesTheWorld) {
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 5, 0}, 0.5f);
    Physics::SetAutoSimulation(false);
    Steps(20);
    EXPECT_FLOAT_EQ(body->GetNode().Position().y, 5.0f);
    // Advances one step by hand even though automatic stepping is off, and the node already shows
    // the new position when the call returns.
    Physics::Simulate(0.02f);
    EXPECT_LT(body->GetNode().Position().y, 5.0f);
    Physics::SetAutoSimulation(true);
    Steps(20);
    EXPECT_LT(body->GetNode().Position().y, 4.5f);
}

TEST_F(PhysicsTest, DragSlowsABody) {
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 5, 0}, 0.5f);
    body->SetUseGravity(false);
    body->SetDrag(2.0f);
    body->SetVelocity({10, 0, 0});
    Steps(50);
    // Drag multiplies the speed by 1 - 2 * 0.02 = 0.96 per step, leaving about 1.30 after 50
    // steps. True exponential decay would leave 1.35, which the tolerance of 0.01 tells apart.
    EXPECT_NEAR(body->Velocity().x, 10.0f * std::pow(1.0f - 2.0f * kStep, 50.0f), 0.01f);
}

TEST_F(PhysicsTest, ImpulseAndVelocityChangeScaleWithMass) {
    Rigidbody* heavy = Body<SphereCollider>("Heavy", {0, 5, 0}, 0.5f);
    heavy->SetUseGravity(false);
    heavy->SetMass(4.0f);
    heavy->AddForce({8, 0, 0}, ForceMode::Impulse);
    // An impulse is divided by the mass, 8 / 4 = 2, and shows in the velocity without a step.
    // VelocityChange below skips the division and gives the full 3.
    EXPECT_NEAR(heavy->Velocity().x, 2.0f, 1e-4f);
    heavy->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(heavy->Velocity().z, 3.0f, 1e-4f);
    heavy->SetIsKinematic(true);
    heavy->AddForce({100, 0, 0}, ForceMode::Impulse);
    // Becoming kinematic also dropped the earlier speed of 2, and the impulse of 100 adds nothing.
    EXPECT_NEAR(heavy->Velocity().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheirBodyAndMoveWithIt) {
    Ground();
    Node* root = CreateNode("Racer");
    root->SetPosition({0, 3, 0});
    Node* legs = root->CreateChild("Legs");
    legs->SetLocalPosition({0, -1, 0});
    auto* legsBox = legs->AddComponent<BoxCollider>(glm::vec3(1.0f));
    // Added after the child's collider, so the body has to search its children for colliders that
    // already exist.
    auto* body = root->AddComponent<Rigidbody>();
    // Keeps the racer from tipping, which would break the fixed offset of 1 between root and legs
    // that the height checks rely on.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(legsBox->AttachedRigidbody(), body);
    Steps(120);
    // The legs box stands on the ground, the root one unit above it.
    EXPECT_NEAR(legs->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root->Position().y, 1.5f, 0.05f);

    // Without the body the collider stands where it is.
    body->SetEnabled(false);
    // The link is cut as soon as the body is disabled, with no step in between.
    EXPECT_EQ(legsBox->AttachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

TEST_F(PhysicsTest, AStaticColliderMovedUnderABodyJoinsIt) {
    engine::Node* box = StaticBox("Box", {0, 5, 0}, glm::vec3(1.0f));
    engine::Rigidbody* body = Body<engine::SphereCollider>("Ball", {3, 5, 0}, 0.5f);
    box->SetParent(&body->GetNode());
    // The new parent is picked up during a step, so the attached body is read only after one.
    Steps(1);
    EXPECT_EQ(box->GetComponent<engine::Collider>()->AttachedRigidbody(), body);
    Steps(10);
    // Eleven steps, 0.22 s, drop the body by about a quarter of a unit, and the box has to come
    // along.
    EXPECT_LT(box->Position().y, 4.9f) << "it falls with its body";
}

TEST_F(PhysicsTest, DestroyingABodyNodeWithItsCollidersIsClean) {
    Ground();
    engine::Rigidbody* body = Body<engine::BoxCollider>("Crate", {0, 0.5f, 0}, glm::vec3(1.0f));
    body->GetNode().CreateChild("Lid")->AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    Steps(5);
    engine::Destroy(&body->GetNode());
    Steps(5);
    // The ray ends at y = 0.6, short of the ground but well below the crate's former top at 1 and
    // the lid's at 0.75, so a leftover collider of either would be hit. The longer ray then shows
    // that the ground is still there.
    EXPECT_FALSE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.4f));
    EXPECT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 6.0f));
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

using namespace engine;

// Steers as the racers do: a target heading by MoveRotation and a drive velocity along
// it, both written every rendered frame.
struct Steer : Component {
    float yaw = 30.0f;
    void Update() override {
        auto* body = GetNode().GetComponent<Rigidbody>();
        const glm::quat heading = EulerToQuat({0, yaw, 0});
        body->MoveRotation(heading);
        // Turns the forward drive by the same heading: at 30 degrees (0, 0, 6) becomes about (3,
        // 0, 5.2).
        body->SetVelocity(heading * glm::vec3(0, 0, 6));
    }
};

TEST_F(PhysicsTest, MoveRotationTurnsAFrozenBodyAndTheDriveFollowsTheHeading) {
    Ground(0.0f, 200.0f);
    Rigidbody* body = Body<CapsuleCollider>("Racer", {0, 1.0f, 0}, 0.5f, 2.0f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                         RigidbodyConstraints::FreezeRotationZ);
    body->GetNode().AddComponent<Steer>();
    for (int i = 0; i < 120; ++i)
        app.Tick(app.FrameStep());
    Node& n = body->GetNode();
    EXPECT_NEAR(n.EulerAngles().y, 30.0f, 0.1f);
    const glm::vec3 p = n.Position();
    // The body started at the origin, so the angle of its position from +z is the direction it
    // travelled.
    EXPECT_NEAR(std::atan2(p.x, p.z), glm::radians(30.0f), 0.01f) << "it ran along +z turned to +x";
    EXPECT_GT(glm::dot(n.Up(), glm::vec3(0, 1, 0)), 0.999f);
}

// Sends whatever enters back to the start, as a respawn does.
struct Respawner : Component {
    void OnTriggerEnter(Collider& other) override {
        // Dereferences the attached body unchecked, so whatever enters the zone must belong to a
        // Rigidbody.
        other.AttachedRigidbody()->GetNode().SetPosition({0, 10, -20});
    }
};

TEST_F(PhysicsTest, ANodeMovedInsideACallbackIsNotOverwrittenByTheStep) {
    Node* zone = CreateNode("DeathZone");
    zone->SetPosition({0, 0, 5});
    zone->AddComponent<BoxCollider>(glm::vec3(10, 10, 1))->SetIsTrigger(true);
    zone->AddComponent<Respawner>();
    Rigidbody* body = Body<SphereCollider>("Racer", {0, 0, 0}, 0.5f);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 10});
    // At 0.2 per step the ball touches the zone's near face, at z = 4.5, after about 20 steps. The
    // rest carry it on from -20 to roughly -18; if the step wrote its own result over the move, it
    // would end near z = 6.
    Steps(30);
    EXPECT_LT(body->Position().z, 0.0f);
    EXPECT_GT(body->Position().y, 9.0f);
}

TEST_F(PhysicsTest, ScalingANodeResizesItsColliders) {
    Node* box = StaticBox("Box", {0, 0, 5}, glm::vec3(2.0f));
    Rigidbody* body = Body<BoxCollider>("Crate", {0, 0, 10}, glm::vec3(2.0f));
    body->SetIsKinematic(true);
    Steps(1);
    // Casts down at x = 0.8: inside a box with half width 1, outside it once scaling has halved
    // that to 0.5. The later ray at 0.4 shows the smaller box is still there.
    auto edge = [](float z) { return Physics::Raycast({0.8f, 5, z}, {0, -1, 0}, 10); };
    EXPECT_TRUE(edge(5));
    EXPECT_TRUE(edge(10));
    box->SetLocalScale(glm::vec3(0.5f));
    body->GetNode().SetLocalScale(glm::vec3(0.5f));
    // The colliders take on the new scale during a step, so the rays must come after it.
    Steps(1);
    EXPECT_FALSE(edge(5));
    EXPECT_FALSE(edge(10));
    EXPECT_TRUE(Physics::Raycast({0.4f, 5, 10}, {0, -1, 0}, 10));
    body->GetNode().SetLocalScale(glm::vec3(0.0f));  // shrunk away, as a scored racer is
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0.1f, 5, 10}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

TEST_F(PhysicsTest, ABodyAddedBeforeItsCollidersTakesThemOn) {
    Ground();
    engine::Node* n = engine::CreateNode("Crate");
    n->SetPosition({0, 3, 0});
    auto* body = n->AddComponent<engine::Rigidbody>();
    auto* box = n->AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    // The link exists right after the collider is added, before a step has run; here it is the
    // collider that has to find the body.
    EXPECT_EQ(box->AttachedRigidbody(), body);
    ASSERT_EQ(body->Colliders().size(), 1u);
    Steps(100);
    EXPECT_NEAR(n->Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace velmora_test

namespace velmora_test {
namespace {

// A NaN that reached Bullet would spread to every body the broken one touches.
TEST_F(PhysicsTest, NonFiniteWritesAreIgnoredWithOneLinePerBody) {
    Ground();
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 0.5f, 0}, 0.5f);
    Rigidbody* other = Body<SphereCollider>("Other", {3, 0.5f, 0}, 0.5f);
    Steps(20);
    body->SetVelocity({1, 0, 0});
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Opened after the good velocity write, so the count covers just the refused writes: seven on
    // Ball and one on Other must give two lines.
    engine::LogCapture log;
    body->SetVelocity({nan, 0, 0});
    body->SetAngularVelocity({0, inf, 0});
    body->AddForce({0, -inf, 0});
    body->AddForce({nan, 0, 0}, ForceMode::Impulse);
    body->AddTorque({0, 0, nan}, ForceMode::VelocityChange);
    body->MovePosition({nan, 1, 0});
    body->MoveRotation(glm::quat(nan, 0, 0, 0));
    other->SetVelocity({0, 0, inf});
    EXPECT_EQ(log.CountContaining("non-finite"), 2u) << "one line per body";
    EXPECT_EQ(log.CountContaining("\"Ball\""), 1u);
    Steps(5);
    const glm::vec3 p = body->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // At speed 1, five steps cover at most about 0.1; the lower bound leaves room for friction.
    EXPECT_GT(p.x, 0.05f) << "the last good velocity still applies";
    EXPECT_TRUE(std::isfinite(body->Velocity().y));
    // The product sums the squares of all four components, so a single NaN or infinity in the
    // rotation makes it non-finite.
    EXPECT_TRUE(std::isfinite(glm::dot(body->Rotation(), body->Rotation())));
    EXPECT_TRUE(std::isfinite(other->Velocity().z));
    // A good write after a refused one still works.
    body->MovePosition({0, 4, 0});
    Steps(1);
    EXPECT_NEAR(body->Position().y, 4.0f, 0.05f);
}

TEST_F(PhysicsTest, ANodeTeleportedToANonFinitePoseLeavesTheBodyWhereItWas) {
    Ground();
    Rigidbody* body = Body<SphereCollider>("Ball", {0, 0.5f, 0}, 0.5f);
    Steps(20);
    engine::LogCapture log;
    body->GetNode().SetPosition({0, INFINITY, 0});
    // Two steps, yet one log line: the bad pose is refused once and the node gets the body's pose
    // back, so it is not met again.
    Steps(2);
    EXPECT_EQ(log.CountContaining("non-finite"), 1u);
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body->GetNode().Position().y, 0.5f, 0.05f) << "the node follows the body again";
}

}  // namespace
}  // namespace velmora_test
