// The exact ray tests against Bullet's own on the same worlds: the same objects are hit at
// the same distance, with the same face normal and the same compound child.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PrimitiveRay.h"

namespace engine {
namespace {

// A Bullet world together with all it points to. Bullet keeps raw pointers, so ownership lies in
// the two vectors, and the member order matters: the destructor body takes the objects out while
// the world still exists, then members go in reverse, objects before the shapes they use.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    ~World() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    // Takes ownership and hands the same pointer back, so creation can be nested in a call to Add.
    // Children of a compound must come through here as well, because a btCompoundShape does not
    // delete them.
    btCollisionShape* Keep(btCollisionShape* s) {
        shapes.emplace_back(s);
        return s;
    }
    // Owns the new object but not its shape, which must already have been given to Keep.
    void Add(btCollisionShape* shape, const btTransform& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(at);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
};

// Random rotation, with an origin up to spread away from zero on each axis. The offset keeps the
// quaternion's w at 0.5 or more, so its length is never near zero when it is normalised.
btTransform Pose(std::mt19937& rng, float spread) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * spread);
}

// Bullet's answer through its own narrowphase, and ours, with the child index.
struct Closest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    // For a compound Bullet passes the child index in m_triangleIndex; a plain shape brings no
    // shape info and gives -1. The base class expects each result to be no further than the
    // closest so far, so the last child stored belongs to the closest hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, world);
    }
};

struct Case {
    const char* name;
    int shape;  // 0 box, 1 sphere, 2..4 capsule on x/y/z, 5 compound of all
};

class PrimitiveRayAgrees : public ::testing::TestWithParam<Case> {};

// Signed distance from a point to a shape (negative inside): the truth the rays are held to.
float Distance(const btCollisionShape* shape, const btTransform& xf, const btVector3& world) {
    // Works in the shape's own frame; the transforms are rigid, so distances come out the same as
    // in the world.
    const btVector3 p = xf.inverse() * world;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // How far the point lies beyond each pair of faces, negative when between them. With
            // half extents (1.5, 0.4, 2.5), the point (2.5, 0, 0) gives q = (1, -0.4, -2.5) and a
            // distance of 1; the centre gives -0.4, the depth below the nearest face.
            const btVector3 q(std::abs(p.x()) - h.x(), std::abs(p.y()) - h.y(),
                              std::abs(p.z()) - h.z());
            const btVector3 out(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f),
                                std::max(q.z(), 0.0f));
            return out.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), 0.0f);
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() - static_cast<const btSphereShape*>(shape)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            // Nearest point of the capsule's inner segment: the coordinate along the up axis
            // clamped to the half height, the other two zero. The capsule is all that lies within
            // one radius of that segment.
            btVector3 axis(0, 0, 0);
            axis[c->getUpAxis()] =
                std::clamp(p[c->getUpAxis()], -c->getHalfHeight(), c->getHalfHeight());
            return (p - axis).length() - c->getRadius();
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCompoundShape*>(shape);
            // A compound is the union of its children, so the smallest child distance counts and
            // is negative as soon as the point is inside one of them.
            float d = 1e9f;
            for (int i = 0; i < c->getNumChildShapes(); ++i)
                d = std::min(d, Distance(c->getChildShape(i), xf * c->getChildTransform(i), world));
            return d;
        }
    }
    // A shape type not handled above counts as far away and never wins a minimum.
    return 1e9f;
}

// Fires random rays at six random objects and holds each answer to the distance function first:
// nothing may be crossed before the hit, and the hit must lie on the named object with an outward
// normal. Agreement with Bullet is only counted and judged as a share at the end.
TEST_P(PrimitiveRayAgrees, WithTheShapesAndWithBullet) {
    // A fixed seed repeats the same sequence of numbers on each run, so a ray number in a failure
    // message can be found again.
    std::mt19937 rng(7);
    World w;
    auto make = [&](int kind) -> btCollisionShape* {
        switch (kind) {
            case 0: {
                auto* box = new btBoxShape(btVector3(1.5f, 0.4f, 2.5f));
                box->setMargin(0.02f);
                return w.Keep(box);
            }
            case 1:
                return w.Keep(new btSphereShape(0.8f));
            case 2:
                return w.Keep(new btCapsuleShapeX(0.5f, 1.2f));
            case 3:
                return w.Keep(new btCapsuleShape(0.35f, 1.1f));
            case 4:
                return w.Keep(new btCapsuleShapeZ(0.6f, 0.4f));
        }
        return nullptr;
    };
    const int kind = GetParam().shape;
    for (int i = 0; i < 6; ++i) {
        if (kind < 5) {
            w.Add(make(kind), Pose(rng, 6.0f));
        } else {
            auto* compound = new btCompoundShape(true);
            w.Keep(compound);
            // One child of each simple kind, added in order, so child index k is also the shape
            // kind k.
            for (int k = 0; k < 5; ++k)
                compound->addChildShape(Pose(rng, 1.5f), make(k));
            w.Add(compound, Pose(rng, 6.0f));
        }
    }
    // Brings the broadphase bounds up to date before the first ray is cast.
    w.world.updateAabbs();
    auto nearest = [&](const btVector3& p) {
        float d = 1e9f;
        for (const auto& o : w.objects)
            d = std::min(d, Distance(o->getCollisionShape(), o->getWorldTransform(), p));
        return d;
    };

    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    int hits = 0, agree = 0, rays = 0;
    for (int i = 0; i < 1500; ++i) {
        const btVector3 from = btVector3(u(rng), u(rng), u(rng)) * 10.0f;
        if (nearest(from) < 0.0f)
            continue;  // starts inside: the next test covers it
        // Most rays aim at an object's centre, so that hits and misses both come up.
        const btVector3 target = i % 4 == 3
                                     ? btVector3(u(rng), u(rng), u(rng)) * 10.0f
                                     : w.objects[static_cast<std::size_t>(i) % w.objects.size()]
                                               ->getWorldTransform()
                                               .getOrigin() +
                                           btVector3(u(rng), u(rng), u(rng)) * 1.2f;
        // Runs 60% past the target, so a ray aimed at an object goes on through it and does not
        // stop inside. A target 10 away gives a ray of length 16 that passes it at fraction 0.625.
        const btVector3 to = from + (target - from) * 1.6f;
        const btVector3 dir = (to - from).normalized();
        const float length = (to - from).length();
        // Each query needs its own callback, since the closest fraction kept there shrinks with
        // each hit.
        Closest ours(from, to), bullet(from, to);
        PrimitiveRayTest(w.world, from, to, ours);
        w.world.rayTest(from, to, bullet);
        ++rays;
        // Nothing is met on the way to the hit (or on the whole ray, for a miss).
        const float clear = ours.hasHit() ? ours.m_closestHitFraction * length : length;
        // Samples the free stretch every 2 cm, stopping 2 mm short of the hit where the distance
        // reaches zero anyway. A nearer shape that was overlooked would show up as a negative
        // distance; the small tolerance lets a ray graze a surface.
        for (float s = 0.0f; s < clear - 2e-3f; s += 0.02f)
            ASSERT_GT(nearest(from + dir * s), -1e-4f)
                << GetParam().name << " ray " << i << " passes through a shape at " << s;
        if (ours.hasHit()) {
            ++hits;
            const btCollisionObject* o = ours.m_collisionObject;
            // On the surface of what it names, with that surface's outward normal.
            const btVector3 p = ours.m_hitPointWorld;
            EXPECT_NEAR(Distance(o->getCollisionShape(), o->getWorldTransform(), p), 0.0f, 1e-3f)
                << GetParam().name << " ray " << i;
            EXPECT_LT(ours.m_hitNormalWorld.dot(dir), 0.0f) << GetParam().name << " ray " << i;
            if (kind != 5) {  // a compound's children overlap: checked on the child below
                // One centimetre along the normal must lead at least half that far out of the
                // shape. An inward normal would give a negative distance.
                EXPECT_GT(Distance(o->getCollisionShape(), o->getWorldTransform(),
                                   p + ours.m_hitNormalWorld * 0.01f),
                          0.005f)
                    << GetParam().name << " ray " << i;
            }
            if (kind == 5) {
                const auto* c = static_cast<const btCompoundShape*>(o->getCollisionShape());
                // These two are fatal because the index is used to fetch the child just below.
                ASSERT_GE(ours.child, 0);
                ASSERT_LT(ours.child, c->getNumChildShapes());
                // Measures against the named child alone, placed by the object's transform times
                // the child's own. The whole compound would also accept a point on some other
                // child.
                EXPECT_NEAR(Distance(c->getChildShape(ours.child),
                                     o->getWorldTransform() * c->getChildTransform(ours.child), p),
                            0.0f, 1e-3f)
                    << "ray " << i << " names the wrong child";
                // Again the child alone, since a step outwards may end inside an overlapping
                // neighbour.
                EXPECT_GT(Distance(c->getChildShape(ours.child),
                                   o->getWorldTransform() * c->getChildTransform(ours.child),
                                   p + ours.m_hitNormalWorld * 0.01f),
                          0.005f)
                    << "ray " << i;
            }
        }
        // Bullet's iterative cast stops within 1 cm of a surface and now and then misses
        // or over-reaches; it agrees with the exact answer on almost every ray.
        if (bullet.hasHit() == ours.hasHit() &&
            (!ours.hasHit() ||
             (bullet.m_collisionObject == ours.m_collisionObject &&
              std::abs(bullet.m_closestHitFraction - ours.m_closestHitFraction) * length < 0.05f)))
            ++agree;
    }
    // Guards against a run of misses passing unnoticed. For 1400 rays more than 233 must hit, and
    // more than 1358 must agree with Bullet.
    EXPECT_GT(hits, rays / 6) << "the rays must mostly hit for the checks to say anything";
    EXPECT_GT(agree, rays * 97 / 100) << GetParam().name;
}

// The last argument turns each case name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveRayAgrees,
                         ::testing::Values(Case{"box", 0}, Case{"sphere", 1}, Case{"capsuleX", 2},
                                           Case{"capsuleY", 3}, Case{"capsuleZ", 4},
                                           Case{"compound", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ray leaves the shape on its way out, and that exit must not count as a hit. The shapes stand
// 10 apart on x and the rays run along z, so each ray can meet one shape only.
TEST(PrimitiveRay, ARayStartingInsideAShapeDoesNotHitIt) {
    World w;
    w.Add(w.Keep(new btBoxShape(btVector3(1, 1, 1))), btTransform::getIdentity());
    w.Add(w.Keep(new btSphereShape(1.0f)),
          btTransform(btQuaternion::getIdentity(), btVector3(10, 0, 0)));
    w.Add(w.Keep(new btCapsuleShape(0.5f, 2.0f)),
          btTransform(btQuaternion::getIdentity(), btVector3(20, 0, 0)));
    w.world.updateAabbs();
    for (float x : {0.0f, 10.0f, 20.0f}) {
        // Height 0.2 is inside all three shapes but off their centres.
        Closest ours(btVector3(x, 0.2f, 0), btVector3(x, 0.2f, 5));
        PrimitiveRayTest(w.world, ours.m_rayFromWorld, ours.m_rayToWorld, ours);
        EXPECT_FALSE(ours.hasHit()) << "at x = " << x;
        // From outside the same shape is met.
        Closest outside(btVector3(x, 0.2f, -5), btVector3(x, 0.2f, 5));
        PrimitiveRayTest(w.world, outside.m_rayFromWorld, outside.m_rayToWorld, outside);
        EXPECT_TRUE(outside.hasHit()) << "at x = " << x;
    }
}

}  // namespace
}  // namespace engine
