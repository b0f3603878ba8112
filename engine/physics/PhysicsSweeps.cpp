// Sweeps and rays against the world without walking Bullet's trees: the still grid plus the
// few moving objects. The step sweeps bodies that moved far, so that they neither tunnel
// through a solid nor jump over a thin trigger.
#include <algorithm>

#include <LinearMath/btTransformUtil.h>

#include "engine/core/Node.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PrimitiveRay.h"

namespace engine {

void PhysicsSystem::Impl::CastRay(const btVector3& from, const btVector3& to, PrimitiveRay& ray) {
    // Still objects first, then the moving ones: of hits at one distance the first is kept.
    bool more = true;
    const SegmentProbe probe(from, to);
    still.Query(probe, [&](btCollisionObject* o) { return more = ray.Visit(o); });
    if (!more)
        return;
    if (movingStale) {
        movingBoxes.clear();
        auto keep = [this](const btCollisionObject* o) {
            const btBroadphaseProxy* p = o->getBroadphaseHandle();
            movingBoxes.push_back({p->m_aabbMin, p->m_aabbMax, o});
        };
        for (Rigidbody* b : awake)
            keep(b->backend_->body.get());
        for (Collider* c : riding)
            keep(c->backend_->object.get());
        movingStale = false;
    }
    for (const MovingBox& m : movingBoxes)
        if (probe.Meets(m.lo, m.hi) && !ray.Visit(m.object))
            return;
}

void PhysicsSystem::Impl::SweepShape(const btConvexShape* shape, const btTransform& from,
                                     const btTransform& to,
                                     btCollisionWorld::ConvexResultCallback& result) {
    // The shape's bounds over its turn, about its origin, as Bullet's sweep takes them.
    btVector3 linVel, angVel;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linVel, angVel);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    btVector3 shapeLo, shapeHi;
    shape->calculateTemporalAabb(turn, btVector3(0, 0, 0), angVel, 1.0f, shapeLo, shapeHi);
    const SegmentProbe probe(from.getOrigin(), to.getOrigin(), shapeLo, shapeHi);
    auto test = [&](btCollisionObject* o) {
        if (result.m_closestHitFraction == 0.0f)
            return false;  // touching at the start: nothing further can come first
        if (result.needsCollision(o->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), result, 0.0f);
        return true;
    };
    bool more = true;
    still.Query(probe, [&](btCollisionObject* o) { return more = test(o); });
    if (!more)
        return;
    // Moving objects by the broadphase's own boxes for them, which the step has not moved
    // yet: the sweep meets what Bullet's would.
    auto moving = [&](btCollisionObject* o) {
        const btDbvtVolume& v =
            static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf->volume;
        return !probe.Meets(v.Mins(), v.Maxs()) || test(o);
    };
    for (Rigidbody* b : awake)
        if (!moving(b->backend_->body.get()))
            return;
    for (Collider* c : riding)
        if (!moving(c->backend_->object.get()))
            return;
}

namespace {

// One sweep of a moving shape: every trigger volume it passes through, and (when `solids`
// is set) the first solid it would run into head on rather than sliding along it; what
// lies beyond that solid is not looked at.
struct FastSweep : btCollisionWorld::ConvexResultCallback {
    FastSweep(const btCollisionObject* self, const Rigidbody* body, int layer,
              btOverlappingPairCache* pairs, const btVector3& motion, bool solids,
              std::vector<PhysicsSystem::Impl::SweepHit>* hits)
        : self(self),
          body(body),
          layer(layer),
          pairs(pairs),
          motion(motion),
          solids(solids),
          hits(hits) {}
    const btCollisionObject* self;
    const Rigidbody* body;
    int layer;
    btOverlappingPairCache* pairs;
    btVector3 motion;
    bool solids;
    std::vector<PhysicsSystem::Impl::SweepHit>* hits;
    float firstSolid = 1.0f;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self)
            return false;
        if (!o->hasContactResponse()) {
            // Trigger volumes of other bodies that this one's layer meets.
            const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
            return tag && tag->collider && tag->collider->IsTrigger() && tag->attached != body &&
                   Layers::Collides(layer, LayerOf(o)) &&
                   ConvexResultCallback::needsCollision(proxy);
        }
        // Solids that hold still within the step (static and kinematic ones): another moving
        // body is met by the contact solver, as it moves too.
        return solids && o->isStaticOrKinematicObject() &&
               pairs->needsBroadphaseCollision(
                   proxy, const_cast<btBroadphaseProxy*>(self->getBroadphaseHandle()));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (!r.m_hitCollisionObject->hasContactResponse()) {
            hits->push_back({r.m_hitCollisionObject, r.m_hitFraction});
            return m_closestHitFraction;
        }
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        // Already touching, or grazing: the contact solver has it.
        if (r.m_hitFraction <= 0.0f || motion.dot(n) > -0.1f * motion.length())
            return m_closestHitFraction;
        if (r.m_hitFraction < firstSolid) {
            firstSolid = r.m_hitFraction;
            normal = n;
            // What lies beyond the first solid is never reached: not looked at.
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

}  // namespace

void PhysicsSystem::Impl::SweepFastBodies() {
    sweptTriggers.clear();
    sweptFractions.clear();
    // Parked bodies did not move.
    for (Rigidbody* b : awake) {
        Rigidbody::Backend& be = *b->backend_;
        if (!be.hasSolid)
            continue;
        btRigidBody* body = be.body.get();
        const btTransform from = be.stepStart;
        const btTransform to = body->getWorldTransform();
        const btVector3 move = to.getOrigin() - from.getOrigin();
        if (move.length2() <= be.sweepThreshold2)
            continue;
        const bool clamp = !b->isKinematic_;
        btScalar first = 1.0f;
        btVector3 normal(0, 1, 0);
        sweepHits.clear();
        const std::size_t start = sweptTriggers.size();
        const int layer = LayerOf(body);
        for (Collider* c : be.solids) {
            const std::size_t mine = sweepHits.size();
            const btTransform& local = c->backend_->local;
            const btTransform a = from * local, z = to * local;
            FastSweep sweep(body, b, layer, world->getPairCache(), z.getOrigin() - a.getOrigin(),
                            clamp, &sweepHits);
            SweepShape(static_cast<const btConvexShape*>(c->backend_->shape.get()), a, z, sweep);
            if (sweep.firstSolid < first) {
                first = sweep.firstSolid;
                normal = sweep.normal;
            }
            for (std::size_t i = mine; i < sweepHits.size(); ++i) {
                const auto* tag =
                    static_cast<const ObjectTag*>(sweepHits[i].object->getUserPointer());
                Collider* x = c;
                Collider* y = tag->collider;
                if (x->Serial() > y->Serial())
                    std::swap(x, y);
                sweptTriggers.push_back({PairKey{x->Serial(), y->Serial()}, x, y, true, {}});
                sweptFractions.push_back(sweepHits[i].fraction);
            }
        }
        if (first >= 1.0f)
            continue;
        // Just short of the surface, no longer closing in on it: the next step meets it as
        // an ordinary contact.
        const btScalar keep = std::max<btScalar>(first - 0.002f / move.length(), 0.0f);
        btTransform clamped = to;
        clamped.setOrigin(from.getOrigin() + move * keep);
        body->setWorldTransform(clamped);
        body->setInterpolationWorldTransform(clamped);
        const btVector3 v = body->getLinearVelocity();
        const btScalar closing = v.dot(normal);
        if (closing < 0.0f)
            body->setLinearVelocity(v - normal * closing);
        world->updateSingleAabb(body);
        // Only the triggers met before the stop count, and none when the stop leaves too
        // short a move to be swept at all.
        const bool swept = (move * keep).length2() > be.sweepThreshold2;
        std::size_t kept = start;
        for (std::size_t i = start; i < sweptTriggers.size(); ++i) {
            if (swept && sweptFractions[i] <= keep) {
                sweptTriggers[kept] = sweptTriggers[i];
                sweptFractions[kept++] = sweptFractions[i];
            }
        }
        sweptTriggers.resize(kept);
        sweptFractions.resize(kept);
    }
}

}  // namespace engine
