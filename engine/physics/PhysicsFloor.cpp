/*
 * Builds a separate Bullet world from a snapshot of the game's physics world and steps it without
 * the engine's syncing or callbacks. The constructor copies shapes, objects and filter tags, and
 * notes each body with mass as a mover. Step then drives the movers at their original horizontal
 * velocity, advances the world once and casts rays from them. The copies do not follow later
 * changes in the source, but the layer matrix is read live.
 */
#include "engine/physics/PhysicsFloor.h"

#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/Node.h"
#include "engine/physics/CapsuleBoxCollision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {

// What the filter needs to know of each copied object.
struct FloorTag {
    int layer = 0;
    // Only compared for identity here, never dereferenced.
    const void* attached = nullptr;  // the game body it moves with (null: static)
    bool responds = false;           // a dynamic solid or a trigger
};

// Once installed, Bullet asks this filter instead of testing group and mask bits. The tags must
// therefore outlive the objects' time in the world.
class FloorFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* t0 = static_cast<const FloorTag*>(
            static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* t1 = static_cast<const FloorTag*>(
            static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!t0 || !t1)
            return true;
        // Two objects without a body cannot move into each other.
        if (!t0->attached && !t1->attached)
            return false;
        // Parts that move together, such as a trigger riding on its own body, are not tested
        // against each other.
        if (t0->attached && t0->attached == t1->attached)
            return false;
        // For example, a kinematic body against a static wall: neither side would react.
        if (!t0->responds && !t1->responds)
            return false;
        return Layers::Collides(t0->layer, t1->layer);
    }
};

}  // namespace

// Member order matters. The world comes after the parts it points to, so it is destroyed before
// them. The objects come after the world and are destroyed first, which is why the destructor
// takes them out of it beforehand.
struct PhysicsFloor::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    FloorFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<FloorTag>> tags;
    struct Mover {
        btRigidBody* body;
        btTransform start;
        btVector3 run;  // horizontal velocity it keeps
    };
    std::vector<Mover> movers;

    // The copy belongs to the shapes list, compound children included, because Bullet objects and
    // compounds do not own the shapes they use.
    btCollisionShape* Copy(const btCollisionShape* s) {
        btCollisionShape* out = nullptr;
        switch (s->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const auto* b = static_cast<const btBoxShape*>(s);
                // The constructor takes half extents with the margin included, and setMargin keeps
                // that outer size while changing the margin within it.
                auto* box = new btBoxShape(b->getHalfExtentsWithMargin());
                box->setMargin(b->getMargin());
                out = box;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                out = new btSphereShape(static_cast<const btSphereShape*>(s)->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCapsuleShape*>(s);
                // Bullet's capsule constructors take the full height of the cylindrical part
                // without the caps, so a half height of 0.5 is passed as 1.0.
                const float r = c->getRadius(), h = 2.0f * c->getHalfHeight();
                out = c->getUpAxis() == 0
                          ? static_cast<btCollisionShape*>(new btCapsuleShapeX(r, h))
                      : c->getUpAxis() == 2
                          ? static_cast<btCollisionShape*>(new btCapsuleShapeZ(r, h))
                          : new btCapsuleShape(r, h);
                break;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto* c = static_cast<const btCompoundShape*>(s);
                auto* compound = new btCompoundShape(true, c->getNumChildShapes());
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    compound->addChildShape(c->getChildTransform(i), Copy(c->getChildShape(i)));
                out = compound;
                break;
            }
            default:
                // Other kinds of shape become empty ones: the object is still copied and counted,
                // but makes no contacts.
                out = new btEmptyShape();
                break;
        }
        shapes.emplace_back(out);
        return out;
    }
};

PhysicsFloor::PhysicsFloor(PhysicsSystem& source) : impl_(std::make_unique<Impl>()) {
    Impl& f = *impl_;
    RegisterPrimitiveCollisions(f.dispatcher);  // the same narrowphase as the game world
    // Installed before any object is added, so that no pair is made without it.
    f.world.getPairCache()->setOverlapFilterCallback(&f.filter);
    // Each step refreshes the bounds of active objects only; a resting object keeps its last ones.
    f.world.setForceUpdateAllAabbs(false);
    btDiscreteDynamicsWorld& from = *source.World().world;
    f.world.setGravity(from.getGravity());
    const btCollisionObjectArray& all = from.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        // An untagged source object keeps the defaults: layer 0, static and not responding.
        auto ft = std::make_unique<FloorTag>();
        if (tag) {
            const Node* node = tag->body ? tag->body->NodePtr()
                                         : (tag->collider ? tag->collider->NodePtr() : nullptr);
            ft->layer = node ? node->Layer() : 0;
            ft->attached = tag->attached;
            ft->responds = tag->body ? (!tag->body->IsKinematic() && o->hasContactResponse())
                                     : (tag->collider && tag->collider->IsTrigger());
        }
        btCollisionShape* shape = f.Copy(o->getCollisionShape());
        std::unique_ptr<btCollisionObject> copy;
        if (const btRigidBody* rb = btRigidBody::upcast(o)) {
            // Bullet stores the inverse mass: 0.5 gives back a mass of 2, and 0 stays 0 for a body
            // that forces cannot move.
            const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                          rb->getLocalInertia());
            info.m_startWorldTransform = rb->getWorldTransform();
            info.m_friction = rb->getFriction();
            info.m_restitution = rb->getRestitution();
            auto body = std::make_unique<btRigidBody>(info);
            body->setLinearFactor(rb->getLinearFactor());
            body->setAngularFactor(rb->getAngularFactor());
            body->setLinearVelocity(rb->getLinearVelocity());
            body->setAngularVelocity(rb->getAngularVelocity());
            // Flags and user pointer are set before the body is added, because addRigidBody reads
            // the flags and the filter reads the tag behind the pointer.
            body->setCollisionFlags(rb->getCollisionFlags());
            body->setFlags(rb->getFlags());
            body->setUserPointer(ft.get());
            body->forceActivationState(rb->getActivationState());
            btRigidBody* raw = body.get();
            f.world.addRigidBody(raw, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            // Adding a body can replace its gravity with the world's, so its own value is set
            // afterwards.
            raw->setGravity(rb->getGravity());
            if (mass > 0) {
                const btVector3 v = rb->getLinearVelocity();
                // A velocity of (3, -2, 4) is kept as a run of (3, 0, 4).
                f.movers.push_back({raw, rb->getWorldTransform(), btVector3(v.x(), 0, v.z())});
            }
            copy = std::move(body);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            copy->setWorldTransform(o->getWorldTransform());
            copy->setCollisionFlags(o->getCollisionFlags());
            copy->setFriction(o->getFriction());
            copy->setRestitution(o->getRestitution());
            copy->setUserPointer(ft.get());
            copy->forceActivationState(o->getActivationState());
            f.world.addCollisionObject(copy.get(), btBroadphaseProxy::AllFilter,
                                       btBroadphaseProxy::AllFilter);
        }
        f.objects.push_back(std::move(copy));
        f.tags.push_back(std::move(ft));
    }
    // Adding objects one by one can leave the broadphase trees unbalanced, so they are rebuilt
    // once at the end.
    f.broadphase.optimize();
}

PhysicsFloor::~PhysicsFloor() {
    for (auto& o : impl_->objects) {
        // A rigid body must also leave the world's own body lists, which removeRigidBody takes
        // care of.
        if (btRigidBody* rb = btRigidBody::upcast(o.get()))
            impl_->world.removeRigidBody(rb);
        else
            impl_->world.removeCollisionObject(o.get());
    }
}

PhysicsFloor::Load PhysicsFloor::CurrentLoad() const {
    Load load;
    for (const auto& o : impl_->objects)
        load.awake += o->isActive() ? 1 : 0;
    // A pair is an overlap of bounds, so it may have no manifold or, with compounds, several.
    load.pairs = impl_->world.getPairCache()->getNumOverlappingPairs();
    load.manifolds = impl_->dispatcher.getNumManifolds();
    return load;
}

int PhysicsFloor::Objects() const {
    return static_cast<int>(impl_->objects.size());
}

void PhysicsFloor::Step(float dt, int rays) {
    Impl& f = *impl_;
    for (Impl::Mover& m : f.movers) {
        btRigidBody* b = m.body;
        // A mover that has dropped more than 10 units restarts from its first pose: one that began
        // at height 2 returns once below -8.
        if (b->getWorldTransform().getOrigin().y() < m.start.getOrigin().y() - 10.0f) {
            b->setWorldTransform(m.start);
            // Bullet keeps this second pose separately; left alone it would still hold the place
            // the body fell to.
            b->setInterpolationWorldTransform(m.start);
            b->setLinearVelocity(btVector3(0, 0, 0));
        }
        // Contacts and friction may have slowed the run, so it is restored each step, while
        // gravity and landing keep control of the vertical part.
        const float up = b->getLinearVelocity().y();
        b->setLinearVelocity(m.run + btVector3(0, up, 0));
    }
    // With zero substeps Bullet advances once by exactly dt, instead of saving up time for fixed
    // steps.
    f.world.stepSimulation(dt, 0);
    // Also keeps the modulo below from dividing by zero.
    if (f.movers.empty())
        return;
    for (int i = 0; i < rays; ++i) {
        // Rays go round the movers in turn: with 3 movers, 5 rays start from 0, 1, 2, 0 and 1.
        const Impl::Mover& m = f.movers[static_cast<std::size_t>(i) % f.movers.size()];
        const btVector3 p = m.body->getWorldTransform().getOrigin();
        // A mover with almost no run has no direction to normalize, so it looks along +z.
        const btVector3 ahead = m.run.length2() > 1e-6f ? m.run.normalized() : btVector3(0, 0, 1);
        // Odd rays look 2 units ahead from the body's origin. Even ones start 1 unit above it and
        // end 1.7 below and 0.3 ahead, like a ground probe.
        const btVector3 to = i % 2 ? p + ahead * 2.0f : p - btVector3(0, 1.7f, 0) + ahead * 0.3f;
        btCollisionWorld::ClosestRayResultCallback cb(p + btVector3(0, i % 2 ? 0.0f : 1.0f, 0), to);
        f.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        hits_ += cb.hasHit();
    }
}

}  // namespace engine
