/*
 * Answers ray and sphere queries against the current Bullet world and passes settings and manual
 * steps on to the current physics system. A query checks its arguments and lets Bullet find
 * candidates; a result callback then maps each Bullet object and child index back to a collider
 * and tests that collider's layer. Without a current system, queries find nothing, and setters and
 * manual steps do nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PrimitiveRay.h"

namespace engine {

namespace {

// Null when no system is current, so callers check it before use.
btDiscreteDynamicsWorld* World() {
    PhysicsSystem* p = PhysicsSystem::Current();
    return p ? p->World().world.get() : nullptr;
}

// Nearest hit among the colliders on the mask's layers; compound children are told apart
// by the child index Bullet reports for them.
struct MaskedClosestRay : btCollisionWorld::RayResultCallback {
    MaskedClosestRay(LayerMask m) : mask(m) {}
    // Objects with no collider on the mask's layers are skipped before the exact ray
    // test; a body with some is tested and its children told apart below.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
        if (!tag)
            return true;
        if (tag->body) {
            // One collider on a wanted layer lets the whole body through; addSingleResult then
            // rejects hits on its other children.
            for (const Collider* c : tag->body->Colliders())
                if (mask.Contains(c->GetNode().Layer()))
                    return true;
            return false;
        }
        return !tag->collider || mask.Contains(tag->collider->GetNode().Layer());
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int index = -1;
        // Bullet marks a compound child with shape part -1 and puts the child's index in the
        // triangle index. Other hits keep index -1.
        if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
            index = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = PhysicsSystem::Impl::Resolve(r.m_collisionObject, index);
        // Returning the unchanged fraction drops this hit without shortening the ray, so a
        // collider behind a masked-out one can still be found.
        if (!c || !mask.Contains(c->GetNode().Layer()))
            return m_closestHitFraction;
        // Only a farther hit is dropped, so at equal fractions the later report wins.
        if (r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    LayerMask mask;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* q, LayerMask m, std::vector<Collider*>& out)
        : query(q), mask(m), found(out) {}
    // Layers belong to colliders, not to whole bodies, so the mask is applied in addSingleResult,
    // where the child index is known.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are still a small gap apart; only a distance of zero or
        // less counts as overlap.
        if (cp.getDistance() > 0.0f)
            return 0;
        // The query can arrive as either side, and the child index must come from the same side as
        // the other object.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other =
            firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsSystem::Impl::Resolve(other, firstIsQuery ? i1 : i0);
        if (c && mask.Contains(c->GetNode().Layer()) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    const btCollisionObject* query;
    LayerMask mask;
    std::vector<Collider*>& found;
};

}  // namespace

namespace {
std::uint64_t g_raycasts = 0;
}

std::uint64_t Physics::RaycastCount() {
    return g_raycasts;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask, RaycastHit& hit) {
    // Counted before the checks, so a refused cast counts too.
    ++g_raycasts;
    btDiscreteDynamicsWorld* world = World();
    const float len = glm::length(direction);
    // The negated comparisons also refuse NaN, which a plain "<=" test would let through. The hit
    // is left untouched whenever the result is false.
    if (!world || !(len > 1e-12f) || !(maxDistance > 0.0f) || mask.value == 0)
        return false;
    // An infinite length would give an end point with infinite or NaN coordinates.
    if (!std::isfinite(maxDistance))
        maxDistance = 1e6f;
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    MaskedClosestRay cb(mask);
    PrimitiveRay ray(from, to, cb);
    PhysicsSystem::Current()->World().CastRay(from, to, ray);
    if (!cb.collider)
        return false;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->AttachedRigidbody();
    // The fraction is of the whole segment: 0.25 with a maxDistance of 20 gives a distance of 5,
    // whatever the length of the direction passed in.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(cb.normal));
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      LayerMask mask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, mask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              LayerMask mask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, mask, out);
    return out;
}

void Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                            std::vector<Collider*>& out) {
    // Cleared before the checks, so that a refused query leaves no old results behind.
    out.clear();
    btDiscreteDynamicsWorld* world = World();
    if (!world || !(radius >= 0.0f) || mask.value == 0)
        return;
    // A radius of 0 is accepted and raised to a tiny sphere; a negative or NaN radius was refused
    // above.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // Lives only for this call and is not added to the world: contactTest takes it as a separate
    // object.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    btTransform t = btTransform::getIdentity();
    t.setOrigin(ToBt(center));
    query.setWorldTransform(t);
    OverlapCollector cb(&query, mask, out);
    world->contactTest(&query, cb);
    // Contacts arrive in whatever order Bullet visits the objects; sorting by serial makes the
    // result repeatable.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
}

glm::vec3 Physics::Gravity() {
    btDiscreteDynamicsWorld* world = World();
    // Without a world, callers still get ordinary downward gravity rather than zero.
    return world ? ToGlm(world->getGravity()) : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (btDiscreteDynamicsWorld* world = World())
        world->setGravity(ToBt(g));
}

bool Physics::AutoSimulation() {
    PhysicsSystem* p = PhysicsSystem::Current();
    return p ? p->AutoSimulation() : false;
}

void Physics::SetAutoSimulation(bool on) {
    if (PhysicsSystem* p = PhysicsSystem::Current())
        p->SetAutoSimulation(on);
}

void Physics::Simulate(float dt) {
    if (PhysicsSystem* p = PhysicsSystem::Current())
        p->Step(dt);
}

}  // namespace engine
