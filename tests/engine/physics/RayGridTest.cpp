// Rays through the grid of still objects must find exactly what a walk of the whole
// broadphase finds: the grid on its own against a brute-force look at every box, and the
// game's ray query against the exact test over Bullet's own broadphase in a world of every
// kind of object, before and after things move, wake, park and leave.
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PrimitiveRay.h"
#include "engine/physics/RayGrid.h"

namespace velmora_test {
namespace {

using namespace engine;

struct Boxed {
    btCollisionObject object;
    btBroadphaseProxy proxy;
    void Set(const btVector3& lo, const btVector3& hi) {
        proxy.m_aabbMin = lo;
        proxy.m_aabbMax = hi;
        proxy.m_clientObject = &object;
        object.setBroadphaseHandle(&proxy);
    }
};

TEST(RayGrid, VisitsEveryBoxTheSegmentMeetsOnceAndNoOther) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto randomBox = [&](Boxed& b) {
        const btVector3 c(40 * u(rng) - 20, 10 * u(rng) - 5, 600 * u(rng) - 100);
        btVector3 half(3 * u(rng), 2 * u(rng), u(rng) < 0.1f ? 200 * u(rng) : 6 * u(rng));
        if (u(rng) < 0.03f)
            half.setZ(1e18f);  // a ground plane's bounds
        b.Set(c - half, c + half);
    };
    std::vector<std::unique_ptr<Boxed>> boxes;
    RayGrid grid;
    std::set<const btCollisionObject*> in;
    auto check = [&](int rays) {
        for (int r = 0; r < rays; ++r) {
            const btVector3 from(40 * u(rng) - 20, 10 * u(rng) - 5, 700 * u(rng) - 150);
            const float len = u(rng) < 0.2f ? 300 * u(rng) : 4 * u(rng);
            btVector3 dir(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f);
            if (r % 7 == 0)
                dir = btVector3(0, -1, 0);  // straight down: two flat axes
            const btVector3 to = from + dir.normalized() * len;
            const SegmentProbe probe(from, to);
            std::multiset<const btCollisionObject*> seen;
            grid.Query(probe, [&](btCollisionObject* o) {
                seen.insert(o);
                return true;
            });
            std::multiset<const btCollisionObject*> expected;
            for (const auto& b : boxes)
                if (in.count(&b->object) && probe.Meets(b->proxy.m_aabbMin, b->proxy.m_aabbMax))
                    expected.insert(&b->object);
            ASSERT_EQ(seen, expected) << "ray " << r;
        }
    };
    // Built piece by piece along z as a course is, so the slices grow many times.
    for (int i = 0; i < 300; ++i) {
        boxes.push_back(std::make_unique<Boxed>());
        randomBox(*boxes.back());
        grid.Add(&boxes.back()->object);
        in.insert(&boxes.back()->object);
        if (i % 50 == 0)
            check(50);
    }
    EXPECT_EQ(grid.Size(), in.size());
    check(2000);
    // Some leave, some move (bounds updated), some come back.
    for (int i = 0; i < 300; i += 3) {
        grid.Remove(&boxes[i]->object);
        in.erase(&boxes[i]->object);
    }
    for (int i = 1; i < 300; i += 5) {
        randomBox(*boxes[i]);
        grid.Update(&boxes[i]->object);
    }
    check(2000);
    for (int i = 0; i < 300; i += 6) {
        randomBox(*boxes[i]);
        grid.Add(&boxes[i]->object);
        in.insert(&boxes[i]->object);
    }
    EXPECT_EQ(grid.Size(), in.size());
    check(2000);
}

// A shape swept along a segment meets every box that its bounds overlap somewhere along the
// way (sampled finely), and no box kept further off than the shape reaches.
TEST(RayGrid, ASweptShapeMeetsEveryBoxItsBoundsPassThrough) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto overlaps = [](const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
                       const btVector3& bHi) {
        for (int i = 0; i < 3; ++i)
            if (aHi[i] < bLo[i] || aLo[i] > bHi[i])
                return false;
        return true;
    };
    int met = 0, missed = 0;
    for (int r = 0; r < 4000; ++r) {
        const btVector3 from(8 * u(rng) - 4, 8 * u(rng) - 4, 8 * u(rng) - 4);
        btVector3 move(6 * u(rng) - 3, 6 * u(rng) - 3, 6 * u(rng) - 3);
        if (r % 5 == 0)
            move = btVector3(0, -4 * u(rng), 0);  // a fall: two flat axes
        const btVector3 to = from + move;
        // Bounds about the shape's origin, off centre as a turned capsule's can be.
        const btVector3 shapeLo(-u(rng), -2 * u(rng), -u(rng)), shapeHi(u(rng), u(rng), 2 * u(rng));
        const btVector3 c(10 * u(rng) - 5, 10 * u(rng) - 5, 10 * u(rng) - 5);
        const btVector3 half(2 * u(rng), 2 * u(rng), 2 * u(rng));
        const btVector3 lo = c - half, hi = c + half;
        bool sampled = false;
        for (int k = 0; k <= 400 && !sampled; ++k) {
            const btVector3 at = from + move * (static_cast<float>(k) / 400.0f);
            sampled = overlaps(at + shapeLo, at + shapeHi, lo, hi);
        }
        const bool meets = SegmentProbe(from, to, shapeLo, shapeHi).Meets(lo, hi);
        if (sampled) {
            ASSERT_TRUE(meets) << "sweep " << r;
        }
        met += meets;
        missed += !meets;
        // Far beyond the shape's reach on one axis: never met.
        const btVector3 away(0, 0, 50);
        EXPECT_FALSE(SegmentProbe(from, to, shapeLo, shapeHi).Meets(lo + away, hi + away));
    }
    // Both answers came up often enough for the checks above to mean something.
    EXPECT_GT(met, 150);
    EXPECT_GT(missed, 400);
}

// Bullet's broadphase walked with the same exact tests: nearest hit of any object.
float WalkedDistance(const glm::vec3& from, const glm::vec3& to) {
    btCollisionWorld::ClosestRayResultCallback cb(ToBt(from), ToBt(to));
    PrimitiveRayTest(*PhysicsSystem::Current()->World().world, ToBt(from), ToBt(to), cb);
    return cb.hasHit() ? cb.m_closestHitFraction * glm::length(to - from) : -1.0f;
}

class RayGridWorld : public PhysicsTest {
  protected:
    std::mt19937 rng{11};
    std::uniform_real_distribution<float> u{0.0f, 1.0f};

    void ExpectRaysAgree(int rays) {
        int hits = 0;
        for (int r = 0; r < rays; ++r) {
            const glm::vec3 from(24 * u(rng) - 12, 6 * u(rng) - 1, 140 * u(rng) - 10);
            glm::vec3 dir(u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f);
            if (r % 3 == 0)
                dir = {0.1f * (u(rng) - 0.5f), -1, 0.1f * (u(rng) - 0.5f)};
            dir = glm::normalize(dir);
            const float len = r % 5 == 0 ? 60.0f : 3.0f;
            RaycastHit hit;
            const bool got = Physics::Raycast(from, dir, len, LayerMask{~0u}, hit);
            const float walked = WalkedDistance(from, from + dir * len);
            ASSERT_EQ(got, walked >= 0.0f) << "ray " << r;
            if (got) {
                ++hits;
                ASSERT_NEAR(hit.distance, walked, 1e-4f) << "ray " << r;
            }
        }
        EXPECT_GT(hits, rays / 10) << "the rays meet things";
    }
};

TEST_F(RayGridWorld, TheGameRaySeesWhatTheBroadphaseWalkSees) {
    Ground();
    std::vector<Node*> statics;
    for (int i = 0; i < 40; ++i)
        statics.push_back(StaticBox("Roof", {12 * u(rng) - 6, 1 + 2 * u(rng), 3.0f * i},
                                    {1 + 3 * u(rng), 0.5f + u(rng), 1 + 2 * u(rng)}));
    for (int i = 0; i < 10; ++i) {
        Node* t = StaticBox("Trigger", {12 * u(rng) - 6, 1, 12.0f * i}, glm::vec3(2.0f));
        t->GetComponent<BoxCollider>()->SetIsTrigger(true);
    }
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 20; ++i) {
        Rigidbody* p = Body<BoxCollider>("Piece", {12 * u(rng) - 6, 2, 6.0f * i}, glm::vec3(0.8f));
        p->SetIsKinematic(true);
        pieces.push_back(p);
    }
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 6; ++i)
        balls.push_back(Body<SphereCollider>("Ball", {12 * u(rng) - 6, 4, 20.0f * i}, 0.5f));
    // A moving kinematic body carrying a trigger of its own.
    Rigidbody* carrier = Body<BoxCollider>("Carrier", {0, 3, 50}, glm::vec3(1.0f));
    carrier->SetIsKinematic(true);
    Node* sensor = CreateNode("Sensor");
    sensor->SetParent(&carrier->GetNode());
    sensor->SetLocalPosition({0, 1.5f, 0});
    sensor->AddComponent<BoxCollider>(glm::vec3(2.0f))->SetIsTrigger(true);

    Steps(10);  // the still pieces are parked by now
    ExpectRaysAgree(1500);

    // Things move: a static by hand, parked pieces woken and moved, the carrier on.
    for (int i = 0; i < 40; i += 4)
        statics[i]->SetPosition(statics[i]->Position() + glm::vec3(0, 2, 1));
    for (int i = 0; i < 20; i += 3)
        pieces[i]->GetNode().SetPosition(pieces[i]->GetNode().Position() + glm::vec3(1, 1, 0));
    pieces[1]->SetIsKinematic(false);  // breaks loose and falls
    carrier->MovePosition({2, 3, 70});
    Steps(2);
    ExpectRaysAgree(1500);

    // Things leave.
    for (int i = 2; i < 40; i += 4)
        app.Scenes().DestroyImmediate(statics[i]);
    app.Scenes().DestroyImmediate(&pieces[5]->GetNode());
    Steps(10);  // the moved pieces park again
    ExpectRaysAgree(1500);
}

}  // namespace
}  // namespace velmora_test
