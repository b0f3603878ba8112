// The physics system: its world's making and the order of its step. The rest lives by concern:
//   PhysicsBodies.cpp       colliders and bodies joining and leaving, compounds and mass
//   PhysicsShapes.cpp       the Bullet shape of a collider at its node's scale
//   PhysicsStep.cpp         node → body sync before the step, body → node write-back after
//   PhysicsContacts.cpp     contact and trigger events: gathered, then delivered
//   PhysicsSweeps.cpp       rays, shape sweeps and the sweep of fast bodies
//   PhysicsBulletWorld.cpp  the parts of Bullet's world the step replaces
//   PhysicsLayerFilter.cpp  which pairs the broadphase keeps
//   PhysicsSettings.cpp     gravity, layers and the collision matrix
// A step: sync, Bullet's step, the fast bodies' sweeps, contacts gathered, poses written
// back, and only then the contact callbacks, so that none of them runs inside the step.
#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/BulletMemory.h"
#include "engine/physics/CapsuleBoxCollision.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

namespace {
PhysicsSystem* g_current = nullptr;
}  // namespace

PhysicsSystem::Impl::Impl() {
    // Names the pool so that a static engine library links it (it installs itself).
    (void)bullet_memory::Pooled();
    // Bullet's default pools hold 4096 contact manifolds and algorithms, built (and their
    // memory touched) up front: a large part of a headless start. A race holds a few dozen
    // at a time; should one ever need more than the pools, Bullet takes them from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    RegisterPrimitiveCollisions(*dispatcher);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // New pairs are looked for once a step, the moved boxes' tree against both trees, rather
    // than each moved box walking the whole course's tree as its bounds are set.
    static_cast<btDbvtBroadphase*>(broadphase.get())->m_deferedcollide = true;
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = MakeStepWorld(*this, dispatcher.get(), broadphase.get(), solver.get(), config.get());
    filter = MakeLayerFilter();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Static objects are moved by hand; only moving ones need their bounds each step.
    world->setForceUpdateAllAabbs(false);
    // Room for a busy course's contacts from the start, so that the per-step lists do not
    // grow in the middle of a race.
    constexpr std::size_t kPairs = 128;
    touching.reserve(kPairs);
    current.reserve(kPairs);
    touchingContacts.reserve(4 * kPairs);
    currentContacts.reserve(4 * kPairs);
    found.reserve(kPairs);
    events.reserve(kPairs);
    receivers.reserve(kPairs);
    record.contacts.reserve(32);  // a pair's points over all its manifolds
    adopt.reserve(64);
    leaving.reserve(64);
    sweepHits.reserve(32);
    sweptTriggers.reserve(32);
    sweptFractions.reserve(32);
}

PhysicsSystem::Impl::~Impl() {
    for (Collider* c : colliders)
        c->backend_->watch.raised = nullptr;
    for (Rigidbody* b : bodies)
        b->backend_->watch.raised = nullptr;
    for (Collider* c : colliders) {
        if (c->backend_->object)
            world->removeCollisionObject(c->backend_->object.get());
        c->backend_->object.reset();
        c->backend_->owner = nullptr;
        c->inWorld_ = false;
        c->body_ = nullptr;
    }
    for (Rigidbody* b : bodies) {
        world->removeRigidBody(b->backend_->body.get());
        b->backend_->body.reset();
        b->backend_->owner = nullptr;
        b->inWorld_ = false;
        b->colliders_.clear();
    }
    for (Collider* c : colliders)
        c->backend_->shape.reset();
    for (Rigidbody* b : bodies)
        b->backend_->compound.reset();
}

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()), previous_(g_current) {
    LoadPhysicsSettings(*impl_->world);
    g_current = this;
}

PhysicsSystem::~PhysicsSystem() {
    impl_.reset();
    if (g_current == this)
        g_current = previous_;
}

PhysicsSystem* PhysicsSystem::Current() {
    return g_current;
}

void PhysicsSystem::FixedStep(float dt) {
    if (autoSimulation_)
        Step(dt);
}

void PhysicsSystem::Step(float dt) {
    // A step asked for from a contact callback is not taken: the step it was called from
    // is still handing out its events.
    if (dt <= 0.0f || impl_->stepping)
        return;
    impl_->stepping = true;
    impl_->movingStale = true;
    impl_->SyncBeforeStep(dt);
    impl_->RebalanceStatics();
    impl_->world->stepSimulation(dt, 0);
    impl_->SweepFastBodies();
    impl_->CollectContacts();
    impl_->WriteBack();
    impl_->movingStale = true;  // the step moved them
    impl_->DeliverContacts();
    impl_->stepping = false;
}

}  // namespace engine
