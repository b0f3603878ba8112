#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleBoxCollision.h"

namespace velmora_test {
namespace {

using engine::CapsuleBoxClosest;
using engine::CapsuleBoxContact;

// Bullet's own answer for the pair, as its convex-convex path computes it: GJK on the cores,
// EPA when they overlap. The capsule is A, the box B.
CapsuleBoxContact Gjk(const btCapsuleShape& capsule, const btTransform& tc, const btBoxShape& box,
                      const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&capsule, &box, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = tc;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    EXPECT_TRUE(out.m_hasResult);
    return {out.m_normalOnBInWorld, out.m_pointInWorld, out.m_distance};
}

// The pair's separation along n (box towards capsule): the largest of these over every n is
// their distance, or minus their penetration depth.
btScalar SeparationAlong(const btVector3& n, const btCapsuleShape& capsule, const btTransform& tc,
                         const btBoxShape& box, const btTransform& tb) {
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 u = tc.getBasis() * half;
    const btScalar capsuleLow = tc.getOrigin().dot(n) - std::fabs(u.dot(n)) - capsule.getRadius();
    const btVector3 nl = tb.getBasis().transpose() * n;
    const btVector3& h = box.getHalfExtentsWithoutMargin();
    const btScalar boxHigh = tb.getOrigin().dot(n) + h.dot(nl.absolute()) + box.getMargin();
    return capsuleLow - boxHigh;
}

btScalar DistanceToCoreBox(const btVector3& world, const btBoxShape& box, const btTransform& tb) {
    const btVector3 p = tb.invXform(world);
    const btVector3& h = box.getHalfExtentsWithoutMargin();
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar o = std::fabs(p[i]) - h[i];
        if (o > 0)
            d2 += o * o;
    }
    return std::sqrt(d2);
}

btScalar DistanceToSegment(const btVector3& p, const btCapsuleShape& capsule,
                           const btTransform& tc) {
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 u = tc.getBasis() * half;
    const btVector3 a = tc.getOrigin() - u, d = u * 2;
    const btScalar d2 = d.length2();
    const btScalar t = d2 > 0 ? std::clamp((p - a).dot(d) / d2, btScalar(0), btScalar(1)) : 0;
    return (p - (a + d * t)).length();
}

// One seeded configuration: shapes owned here, as Bullet wants them on the heap.
struct Pair {
    std::unique_ptr<btCapsuleShape> capsule;
    std::unique_ptr<btBoxShape> box;
    btTransform tc, tb;
    std::string what;
};

enum class Kind { Free, NearSurface, CoreInside, FaceAligned, EdgeAligned, Centred, Scaled };

btQuaternion RandomRotation(std::mt19937& rng) {
    std::normal_distribution<float> g;
    btQuaternion q(g(rng), g(rng), g(rng), g(rng));
    return q.normalized();
}

Pair MakePair(std::mt19937& rng, Kind kind) {
    std::uniform_real_distribution<float> uni(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * uni(rng); };
    Pair p;
    const float radius = in(0.1f, 0.6f);
    const float height = uni(rng) < 0.1f ? 0.0f : in(0.1f, 2.0f);  // 0: a sphere
    const int up = static_cast<int>(rng() % 3);
    p.capsule.reset(up == 0   ? static_cast<btCapsuleShape*>(new btCapsuleShapeX(radius, height))
                    : up == 2 ? static_cast<btCapsuleShape*>(new btCapsuleShapeZ(radius, height))
                              : new btCapsuleShape(radius, height));
    const btVector3 half(in(0.1f, 3.0f), in(0.1f, 3.0f), in(0.1f, 3.0f));
    p.box = std::make_unique<btBoxShape>(half);
    p.box->setMargin(uni(rng) < 0.5f ? 0.04f : in(0.0f, 0.25f * half[half.minAxis()]));
    if (kind == Kind::Scaled) {
        p.box->setLocalScaling(btVector3(in(0.5f, 3.0f), in(0.5f, 3.0f), in(0.5f, 3.0f)));
        const float s = in(0.5f, 2.0f);
        p.capsule->setLocalScaling(btVector3(s, s, s));
    }
    p.tb.setIdentity();
    p.tb.setOrigin(btVector3(in(-20, 20), in(-20, 20), in(-20, 20)));
    p.tb.setRotation(RandomRotation(rng));

    const btVector3 h =
        p.box->getHalfExtentsWithoutMargin() + btVector3(1, 1, 1) * p.box->getMargin();
    btQuaternion rel = RandomRotation(rng);
    btVector3 local;
    const float reach = p.capsule->getHalfHeight() + p.capsule->getRadius();
    switch (kind) {
        case Kind::Free:
        case Kind::Scaled:
            local = btVector3(in(-1, 1) * (h.x() + reach + 1), in(-1, 1) * (h.y() + reach + 1),
                              in(-1, 1) * (h.z() + reach + 1));
            p.what = "free";
            break;
        case Kind::NearSurface: {
            // Just off, on or just into one face, anywhere across it (edges and corners too).
            const int face = static_cast<int>(rng() % 3);
            local = btVector3(in(-1.2f, 1.2f) * h.x(), in(-1.2f, 1.2f) * h.y(),
                              in(-1.2f, 1.2f) * h.z());
            local[face] =
                (uni(rng) < 0.5f ? -1 : 1) * (h[face] + reach * in(0.0f, 1.0f) + in(-0.2f, 0.2f));
            p.what = "near the surface";
            break;
        }
        case Kind::CoreInside:
            local = btVector3(in(-1, 1) * h.x(), in(-1, 1) * h.y(), in(-1, 1) * h.z());
            p.what = "inside";
            break;
        case Kind::FaceAligned:
        case Kind::EdgeAligned: {
            // The segment along a box axis (parallel to four faces and their edges) or turned
            // about one box axis only (parallel to two faces).
            static const btQuaternion kTurns[] = {btQuaternion::getIdentity(),
                                                  btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI),
                                                  btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI),
                                                  btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI)};
            rel = kTurns[rng() % 4];
            if (kind == Kind::FaceAligned) {
                btVector3 axis(0, 0, 0);
                axis[rng() % 3] = 1;
                rel = btQuaternion(axis, in(-SIMD_PI, SIMD_PI)) * rel;
            }
            const int face = static_cast<int>(rng() % 3);
            local = btVector3(in(-1.3f, 1.3f) * h.x(), in(-1.3f, 1.3f) * h.y(),
                              in(-1.3f, 1.3f) * h.z());
            local[face] = (uni(rng) < 0.5f ? -1 : 1) * (h[face] + in(-0.5f, 1.0f) * reach);
            p.what = kind == Kind::FaceAligned ? "parallel to a face" : "parallel to an edge";
            break;
        }
        case Kind::Centred:
            local = btVector3(0, 0, 0);
            p.what = "centred";
            break;
    }
    p.tc.setIdentity();
    p.tc.setRotation(p.tb.getRotation() * rel);
    p.tc.setOrigin(p.tb * local);
    return p;
}

struct KindCase {
    Kind kind;
    int count;
};

class CapsuleBoxAgainstGjk : public ::testing::TestWithParam<KindCase> {};

TEST_P(CapsuleBoxAgainstGjk, DistanceNormalAndPointsMatchBulletsOwnAnswer) {
    const KindCase c = GetParam();
    std::mt19937 rng(1234 + static_cast<unsigned>(c.kind));
    int compared = 0, gjkOff = 0;
    for (int i = 0; i < c.count; ++i) {
        const Pair p = MakePair(rng, c.kind);
        const CapsuleBoxContact mine = CapsuleBoxClosest(*p.capsule, p.tc, *p.box, p.tb);
        const CapsuleBoxContact gjk = Gjk(*p.capsule, p.tc, *p.box, p.tb);
        SCOPED_TRACE(p.what + " #" + std::to_string(i) + " distance " +
                     std::to_string(mine.distance) + " gjk " + std::to_string(gjk.distance));

        ASSERT_NEAR(mine.normalOnBox.length(), 1.0, 1e-4);
        // The normal is a best direction: the pair's separation along it is the distance.
        EXPECT_NEAR(SeparationAlong(mine.normalOnBox, *p.capsule, p.tc, *p.box, p.tb),
                    mine.distance, 1e-4);
        // The point lies on the box's rounded surface, and the capsule's point (the normal
        // times the distance away) on the capsule's.
        EXPECT_NEAR(DistanceToCoreBox(mine.pointOnBox, *p.box, p.tb), p.box->getMargin(), 1e-4);
        const btVector3 onCapsule = mine.pointOnBox + mine.normalOnBox * mine.distance;
        EXPECT_NEAR(DistanceToSegment(onCapsule, *p.capsule, p.tc), p.capsule->getRadius(), 1e-4);

        // No direction Bullet finds separates them better than ours does.
        const btScalar gjkSeparation =
            SeparationAlong(gjk.normalOnBox, *p.capsule, p.tc, *p.box, p.tb);
        EXPECT_GE(mine.distance, gjkSeparation - 1e-4);
        // Where Bullet's answer is sound (its normal separates them by its distance: EPA
        // sometimes stops early), the two agree; where the best direction is not unique,
        // Bullet's is as good as ours.
        if (std::fabs(gjkSeparation - gjk.distance) > 1e-3) {
            ++gjkOff;
        } else {
            EXPECT_NEAR(mine.distance, gjk.distance, 1e-3);
            if (mine.normalOnBox.dot(gjk.normalOnBox) < 0.99f) {
                EXPECT_NEAR(gjkSeparation, mine.distance, 1e-3);
            }
        }
        ++compared;
        if (HasFailure())
            return;
    }
    EXPECT_EQ(compared, c.count);
    EXPECT_LT(gjkOff, c.count / 50) << "Bullet's answer is rarely this far off";
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, CapsuleBoxAgainstGjk,
    ::testing::Values(KindCase{Kind::Free, 2000}, KindCase{Kind::NearSurface, 2000},
                      KindCase{Kind::CoreInside, 1000}, KindCase{Kind::FaceAligned, 1000},
                      KindCase{Kind::EdgeAligned, 1000}, KindCase{Kind::Centred, 300},
                      KindCase{Kind::Scaled, 1000}));

// The pair run through a dispatcher, as a world's narrowphase runs it: with and without the
// closed form registered, the manifold must hold the same contact in the same body order.
class CapsuleBoxDispatch : public ::testing::Test {
  protected:
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher bullet{&config};
    btCollisionDispatcher ours{&config};
    btDispatcherInfo info;
    CapsuleBoxDispatch() { engine::RegisterPrimitiveCollisions(ours); }

    struct Found {
        bool closedForm = false;
        int points = 0;
        const btCollisionObject* body0 = nullptr;
        btManifoldPoint point;
    };

    Found Run(btCollisionDispatcher& d, btCollisionObject& o0, btCollisionObject& o1) {
        btCollisionObjectWrapper w0(nullptr, o0.getCollisionShape(), &o0, o0.getWorldTransform(),
                                    -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1.getCollisionShape(), &o1, o1.getWorldTransform(),
                                    -1, -1);
        btCollisionAlgorithm* algo =
            d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        Found f;
        f.closedForm = dynamic_cast<engine::CapsuleBoxCollision*>(algo) != nullptr;
        btManifoldResult result(&w0, &w1);
        algo->processCollision(&w0, &w1, info, &result);
        btManifoldArray manifolds;
        algo->getAllContactManifolds(manifolds);
        EXPECT_EQ(manifolds.size(), 1);
        if (manifolds.size() == 1) {
            f.points = manifolds[0]->getNumContacts();
            f.body0 = manifolds[0]->getBody0();
            if (f.points)
                f.point = manifolds[0]->getContactPoint(0);
        }
        algo->~btCollisionAlgorithm();
        d.freeCollisionAlgorithm(algo);
        return f;
    }
};

TEST_F(CapsuleBoxDispatch, BothOrdersGiveTheContactBulletsConvexPathGives) {
    std::mt19937 rng(99);
    int touching = 0;
    for (int i = 0; i < 600; ++i) {
        Pair p = MakePair(rng, i % 2 ? Kind::NearSurface : Kind::CoreInside);
        btCollisionObject capsule, box;
        capsule.setCollisionShape(p.capsule.get());
        capsule.setWorldTransform(p.tc);
        box.setCollisionShape(p.box.get());
        box.setWorldTransform(p.tb);
        for (const bool capsuleFirst : {true, false}) {
            SCOPED_TRACE(p.what + " #" + std::to_string(i) +
                         (capsuleFirst ? " capsule first" : " box first"));
            btCollisionObject& o0 = capsuleFirst ? capsule : box;
            btCollisionObject& o1 = capsuleFirst ? box : capsule;
            const Found want = Run(bullet, o0, o1);
            const Found got = Run(ours, o0, o1);
            ASSERT_FALSE(want.closedForm);
            ASSERT_TRUE(got.closedForm);
            EXPECT_EQ(got.body0, &o0);
            EXPECT_EQ(got.body0, want.body0);
            // A pair right at the breaking distance may fall either side of it.
            if (got.points != want.points &&
                std::fabs((got.points ? got.point : want.point).getDistance() - 0.02f) < 2e-3f)
                continue;
            ASSERT_EQ(got.points, want.points);
            if (!got.points)
                continue;
            ++touching;
            const btManifoldPoint& g = got.point;
            const btManifoldPoint& w = want.point;
            // Where EPA stopped early (its normal does not part them by its depth) ours is
            // still at least as good as its direction; elsewhere they agree.
            const btVector3 wantNormalOnBox =
                capsuleFirst ? w.m_normalWorldOnB : -w.m_normalWorldOnB;
            const btScalar wantSeparation =
                SeparationAlong(wantNormalOnBox, *p.capsule, p.tc, *p.box, p.tb);
            if (std::fabs(wantSeparation - w.getDistance()) < 1e-3f) {
                EXPECT_NEAR(g.getDistance(), w.getDistance(), 1e-3);
            } else {
                EXPECT_GE(g.getDistance(), wantSeparation - 1e-4);
            }
            // The witness points are one pair of many where the segment lies along the
            // contact plane; elsewhere they are the same.
            btVector3 axis(0, 0, 0);
            axis[p.capsule->getUpAxis()] = 1;
            const btScalar slope = std::fabs((p.tc.getBasis() * axis).dot(g.m_normalWorldOnB));
            // EPA's witnesses are loose when the cores barely meet: compare where Bullet's
            // point on the capsule is on it.
            const btVector3& wantOnCapsule =
                capsuleFirst ? w.getPositionWorldOnA() : w.getPositionWorldOnB();
            const bool gjkExact = std::fabs(DistanceToSegment(wantOnCapsule, *p.capsule, p.tc) -
                                            p.capsule->getRadius()) < 1e-3f;
            if (g.m_normalWorldOnB.dot(w.m_normalWorldOnB) > 0.99f && slope > 0.05f && gjkExact) {
                EXPECT_LT((g.getPositionWorldOnA() - w.getPositionWorldOnA()).length(), 0.05);
                EXPECT_LT((g.getPositionWorldOnB() - w.getPositionWorldOnB()).length(), 0.05);
            }
            // The same convention whatever the order: A's point is B's point plus the
            // normal on B times the distance, and the local points are each body's own.
            EXPECT_LT((g.getPositionWorldOnB() + g.m_normalWorldOnB * g.getDistance() -
                       g.getPositionWorldOnA())
                          .length(),
                      1e-4);
            EXPECT_LT((o0.getWorldTransform() * g.m_localPointA - g.getPositionWorldOnA()).length(),
                      1e-4);
            EXPECT_LT((o1.getWorldTransform() * g.m_localPointB - g.getPositionWorldOnB()).length(),
                      1e-4);
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(touching, 300);
}

// The same small scene in a bare Bullet world with and without the closed form.
struct MiniWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(10, 0.5f, 10)};
    btBoxShape wallShape{btVector3(0.25f, 2, 10)};
    btCapsuleShape capsuleShape{0.4f, 1.0f};
    std::unique_ptr<btCollisionObject> ground, wall;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;

    explicit MiniWorld(bool closedForm) {
        if (closedForm)
            engine::RegisterPrimitiveCollisions(dispatcher);
        world.setGravity(btVector3(0, -9.81f, 0));
        ground = Static(groundShape, btVector3(0, -0.5f, 0));
        wall = Static(wallShape, btVector3(1.25f, 2, 0));
        motion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(0, 1.5f, -5)));
        btVector3 inertia;
        capsuleShape.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(1, motion.get(), &capsuleShape, inertia);
        body = std::make_unique<btRigidBody>(ci);
        body->setAngularFactor(btVector3(0, 1, 0));  // upright, as a racer
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
    }
    ~MiniWorld() {
        world.removeRigidBody(body.get());
        world.removeCollisionObject(ground.get());
        world.removeCollisionObject(wall.get());
    }
    std::unique_ptr<btCollisionObject> Static(btCollisionShape& shape, const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(o.get());
        return o;
    }
    btVector3 Position() const { return body->getWorldTransform().getOrigin(); }
};

TEST(CapsuleBoxScene, ACapsuleSettlesOnABoxAndSlidesAlongAWallAsWithGjk) {
    MiniWorld gjk(false), ours(true);
    for (int i = 0; i < 120; ++i)
        for (MiniWorld* w : {&gjk, &ours})
            w->world.stepSimulation(0.02f, 1, 0.02f);
    // Resting: bottom of the capsule (centre - 0.5 - 0.4) on the ground's top at 0.
    EXPECT_NEAR(ours.Position().y(), 0.9f, 0.02f);
    EXPECT_NEAR(ours.Position().y(), gjk.Position().y(), 2e-3f);

    // Driven forward and into the wall on its right (+x): it slides along, never through.
    for (int i = 0; i < 150; ++i)
        for (MiniWorld* w : {&gjk, &ours}) {
            const btVector3 v = w->body->getLinearVelocity();
            w->body->setLinearVelocity(btVector3(2, v.y(), 4));
            w->world.stepSimulation(0.02f, 1, 0.02f);
            ASSERT_LT(w->Position().x(), 1.0f - 0.4f + 0.05f)
                << (w == &ours ? "closed form" : "gjk");
        }
    EXPECT_NEAR(ours.Position().x(), 0.6f, 0.03f);
    EXPECT_NEAR(ours.Position().z(), gjk.Position().z(), 0.05f);
    EXPECT_NEAR(ours.Position().y(), gjk.Position().y(), 5e-3f);
    EXPECT_GT(ours.Position().z(), 5.0f);
}

// The game's world has the closed form too: a racer-shaped body rests where it should.
TEST_F(PhysicsTest, ACapsuleColliderRestsOnTheGroundAtItsHalfHeight) {
    Ground(0.0f);
    engine::Rigidbody* body = Body<engine::CapsuleCollider>("Racer", {0, 1.5f, 0}, 0.4f, 1.8f);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                         engine::RigidbodyConstraints::FreezeRotationZ);
    Steps(150);
    EXPECT_NEAR(body->GetNode().Position().y, 0.9f, 0.02f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace velmora_test
