#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btTransformUtil.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/CapsuleBoxCollision.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PrimitiveRay.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

PhysicsSystem* g_current = nullptr;

constexpr float kMinExtent = 1e-4f;
// Solid contacts count from this separation down; triggers need a real overlap.
constexpr float kSolidTouch = 0.005f;

int LayerOf(const btCollisionObject* o) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag)
        return 0;
    if (tag->body)
        return tag->body->GetNode().Layer();
    return tag->collider ? tag->collider->GetNode().Layer() : 0;
}

// Bullet finds a step's islands by walking every object the world holds, twice, to mark
// the few dynamic ones: the cost grows with the length of the course. Here each step walks
// the bodies Bullet itself integrates (its non-static ones), in the world's order, doing
// what Bullet's walk does to them. The rest keep the marks that walk gives them, set when
// the world's objects change: nothing else writes a still collider's, and a kinematic
// body's solver slot is handed back (-1) after every solve, which the solver reads as the
// walk's -2.
class MovingIslands final : public btSimulationIslandManager {
  public:
    explicit MovingIslands(btDiscreteDynamicsWorld& world) : world_(world) {}
    void WorldChanged() { stale_ = true; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        if (stale_)
            Refresh();
        int index = 0;
        for (btCollisionObject* o : movers_) {
            if (!o->isStaticOrKinematicObject())
                o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : movers_) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }

  private:
    void Refresh() {
        const btCollisionObjectArray& all = world_.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            all[i]->setIslandTag(-1);
            all[i]->setCompanionId(-2);
            all[i]->setHitFraction(1.0f);
        }
        const btAlignedObjectArray<btRigidBody*>& bodies = world_.getNonStaticRigidBodies();
        // Room for every object the world holds: any body among them may turn dynamic
        // mid-race (a broken obstacle's pieces) without the list growing then.
        movers_.clear();
        if (movers_.capacity() < static_cast<std::size_t>(all.size()))
            movers_.reserve(static_cast<std::size_t>(all.size()) + 64);
        for (int i = 0; i < bodies.size(); ++i)
            movers_.push_back(bodies[i]);
        std::sort(movers_.begin(), movers_.end(),
                  [](const btCollisionObject* x, const btCollisionObject* y) {
                      return x->getWorldArrayIndex() < y->getWorldArrayIndex();
                  });
        stale_ = false;
    }

    btDiscreteDynamicsWorld& world_;
    std::vector<btCollisionObject*> movers_;
    bool stale_ = true;
};

// Bullet's world walks every object it holds twice a step to find the few that move
// (to save kinematic motion and to update bounds). A course holds hundreds that never
// move; the system knows the ones that can, so only those are walked, in the world's order.
class StepWorld final : public btDiscreteDynamicsWorld {
  public:
    StepWorld(PhysicsSystem::Impl& owner, btDispatcher* dispatcher, btBroadphaseInterface* pairs,
              btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, pairs, solver, config),
          owner_(owner),
          islands_(*this) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    void saveKinematicState(btScalar timeStep) override { owner_.SaveKinematicState(timeStep); }
    void updateAabbs() override { owner_.UpdateMovingBounds(); }

    // Every way in or out of the world: the islands' walk follows the world's objects.
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void addRigidBody(btRigidBody* body) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::addRigidBody(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    }
    void removeRigidBody(btRigidBody* body) override {
        islands_.WorldChanged();
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

  private:
    PhysicsSystem::Impl& owner_;
    MovingIslands islands_;
};

// A side whose contacts count: a dynamic body with solids, or a trigger volume. Two solids
// of which neither is dynamic push nothing and report nothing.
bool Responds(const ObjectTag& t) {
    if (t.body) {
        if (t.body->IsKinematic())
            return false;
        for (const Collider* c : t.body->Colliders())
            if (!c->IsTrigger())
                return true;
        return false;
    }
    return t.collider && t.collider->IsTrigger();
}

// Pairs the broadphase keeps: the layer matrix allows them, at least one side moves
// with a body, they are not parts of the same body, and one side responds.
class LayerFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        if (!t0 || !t1)
            return true;  // queries' own objects
        if (!t0->attached && !t1->attached)
            return false;
        if (t0->attached && t0->attached == t1->attached)
            return false;
        if (!Responds(*t0) && !Responds(*t1))
            return false;
        return Layers::Collides(LayerOf(o0), LayerOf(o1));
    }
};

glm::vec3 AbsScale(const Node& n) {
    glm::vec3 s = glm::abs(n.LossyScale());
    return glm::max(s, glm::vec3(kMinExtent));
}

bool Near(const glm::vec3& a, const glm::vec3& b, float eps) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)));
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

float Volume(const Collider& c, const glm::vec3& s) {
    switch (c.ShapeKind()) {
        case Collider::Kind::Box: {
            const glm::vec3 size = static_cast<const BoxCollider&>(c).Size() * s;
            return std::max(size.x * size.y * size.z, 1e-9f);
        }
        case Collider::Kind::Sphere: {
            const float r =
                static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
            return std::max(4.18879f * r * r * r, 1e-9f);
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const float r = cap.Radius() * std::max({s.x, s.y, s.z});
            return std::max(3.14159f * r * r * cap.Height() * s[cap.Direction()], 1e-9f);
        }
    }
    return 1e-9f;
}

}  // namespace

btTransform ColliderWorldPose(const Collider& c) {
    const Node& n = c.GetNode();
    btTransform t;
    t.setRotation(ToBt(n.Rotation()));
    t.setOrigin(ToBt(n.TransformPoint(c.Center())));
    return t;
}

namespace {

// What MakeShape builds: the kind of Bullet shape and its numbers.
struct ShapeSpec {
    enum class Type { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ } type = Type::Sphere;
    btVector3 half{0, 0, 0};
    float margin = 0.0f;
    float radius = 0.5f, cylinder = 0.0f;
};

ShapeSpec SpecOf(const Collider& c, const glm::vec3& s) {
    ShapeSpec spec;
    switch (c.ShapeKind()) {
        case Collider::Kind::Box: {
            const glm::vec3 half = glm::max(static_cast<const BoxCollider&>(c).Size() * s * 0.5f,
                                            glm::vec3(kMinExtent));
            spec.type = ShapeSpec::Type::Box;
            spec.half = ToBt(half);
            // Keep the margin inside small boxes so they keep their size.
            spec.margin = std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f);
            return spec;
        }
        case Collider::Kind::Sphere: {
            const float r =
                static_cast<const SphereCollider&>(c).Radius() * std::max({s.x, s.y, s.z});
            spec.radius = std::max(r, kMinExtent);
            return spec;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.Direction();
            const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            const float r = std::max(cap.Radius() * std::max(s[o1], s[o2]), kMinExtent);
            const float h = cap.Height() * s[axis];
            const float cylinder = std::max(h - 2.0f * r, 0.0f);
            if (cylinder <= 0.0f) {
                spec.radius = std::max(h * 0.5f, r);
                return spec;
            }
            spec.type = axis == 0   ? ShapeSpec::Type::CapsuleX
                        : axis == 2 ? ShapeSpec::Type::CapsuleZ
                                    : ShapeSpec::Type::CapsuleY;
            spec.radius = r;
            spec.cylinder = cylinder;
            return spec;
        }
    }
    return spec;
}

// Builds the shape into `where` (placement) or on the heap.
btCollisionShape* BuildShape(const ShapeSpec& spec, void* where) {
    switch (spec.type) {
        case ShapeSpec::Type::Box: {
            auto* box = where ? new (where) btBoxShape(spec.half) : new btBoxShape(spec.half);
            box->setMargin(spec.margin);
            return box;
        }
        case ShapeSpec::Type::Sphere:
            return where ? new (where) btSphereShape(spec.radius) : new btSphereShape(spec.radius);
        case ShapeSpec::Type::CapsuleX:
            return where ? new (where) btCapsuleShapeX(spec.radius, spec.cylinder)
                         : new btCapsuleShapeX(spec.radius, spec.cylinder);
        case ShapeSpec::Type::CapsuleY:
            return where ? new (where) btCapsuleShape(spec.radius, spec.cylinder)
                         : new btCapsuleShape(spec.radius, spec.cylinder);
        case ShapeSpec::Type::CapsuleZ:
            return where ? new (where) btCapsuleShapeZ(spec.radius, spec.cylinder)
                         : new btCapsuleShapeZ(spec.radius, spec.cylinder);
    }
    return nullptr;
}

bool SameType(const btCollisionShape& shape, ShapeSpec::Type type) {
    switch (type) {
        case ShapeSpec::Type::Box:
            return shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
        case ShapeSpec::Type::Sphere:
            return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        case ShapeSpec::Type::CapsuleX:
        case ShapeSpec::Type::CapsuleY:
        case ShapeSpec::Type::CapsuleZ:
            return shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
                   static_cast<const btCapsuleShape&>(shape).getUpAxis() ==
                       static_cast<int>(type) - static_cast<int>(ShapeSpec::Type::CapsuleX);
    }
    return false;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& s) {
    return std::unique_ptr<btCollisionShape>(BuildShape(SpecOf(c, s), nullptr));
}

bool RemakeShape(btCollisionShape& shape, const Collider& c, const glm::vec3& s) {
    const ShapeSpec spec = SpecOf(c, s);
    if (!SameType(shape, spec.type))
        return false;
    // Same dynamic type, so the same size: the object is rebuilt where it stands.
    shape.~btCollisionShape();
    BuildShape(spec, &shape);
    return true;
}

// ---- world ----------------------------------------------------------------------------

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
    world = std::make_unique<StepWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                        config.get());
    filter = std::make_unique<LayerFilter>();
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

Rigidbody* PhysicsSystem::Impl::FindBody(const Collider* c) const {
    for (const Node* n = &c->GetNode(); n; n = n->Parent()) {
        Rigidbody* b = n->GetComponent<Rigidbody>();
        if (b && b->inWorld_ && b->backend_->owner == this)
            return b;
    }
    return nullptr;
}

btTransform PhysicsSystem::Impl::BodyPoseFromNode(const Rigidbody* b) const {
    const Node& n = b->GetNode();
    const glm::quat r = n.Rotation();
    btTransform t;
    t.setRotation(ToBt(r));
    t.setOrigin(ToBt(n.Position() + r * b->backend_->comOffset));
    return t;
}

bool PhysicsSystem::Impl::ShapeOutOfDate(const Collider* c) const {
    if (!Near(AbsScale(c->GetNode()), c->backend_->shapeScale, 1e-5f))
        return true;
    if (c->backend_->childIndex < 0 || !c->body_)
        return false;
    // On the body's own node its place in the body changes only with the scale.
    if (c->NodePtr() == c->body_->NodePtr())
        return false;
    const btTransform local = BodyPoseFromNode(c->body_).inverse() * ColliderWorldPose(*c);
    return !SameTransform(local, c->backend_->local);
}

void PhysicsSystem::Impl::AddCollider(Collider* c) {
    Collider::Backend& be = *c->backend_;
    Rigidbody* body = FindBody(c);
    c->body_ = body;
    c->inWorld_ = true;
    be.owner = this;
    be.shapeScale = AbsScale(c->GetNode());
    be.shape = MakeShape(*c, be.shapeScale);
    be.revision = c->GetNode().TransformRevision();
    c->GetNode().AddWatch(&be.watch);
    be.watch.raised = &raisedColliders;
    be.watch.owner = c;
    be.order = nextOrder++;
    be.childIndex = -1;
    be.tag = ObjectTag{c, nullptr, body};
    colliders.push_back(c);
    // Each watch is raised at most once between steps: room for all, made while loading.
    if (raisedColliders.capacity() < colliders.size() + 16)
        raisedColliders.reserve(2 * colliders.size() + 16);
    if (body) {
        body->colliders_.push_back(c);
        Wake(body);
    }

    if (body && !c->IsTrigger()) {
        RebuildBody(body);
        return;
    }
    be.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = be.object.get();
    o->setCollisionShape(be.shape.get());
    o->setWorldTransform(ColliderWorldPose(*c));
    o->setUserPointer(&be.tag);
    o->setFriction(c->Friction());
    o->setRestitution(c->Bounciness());
    int flags = c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->setActivationState(ISLAND_SLEEPING);
    }
    o->setCollisionFlags(flags);
    be.layer = c->GetNode().Layer();
    be.poseRevision = be.revision;
    be.watch.moved = false;
    if (!body) {
        ++staticsAdded;
        stepsSinceStatics = 0;
    } else {
        riding.push_back(c);
        movingStale = true;
        KeepRoomForMoving();
    }
    world->addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    world->updateSingleAabb(o);
    if (!body)
        still.Add(o);
}

void PhysicsSystem::Impl::RemoveCollider(Collider* c) {
    Collider::Backend& be = *c->backend_;
    c->GetNode().RemoveWatch(&be.watch);
    be.watch.raised = nullptr;
    std::erase(raisedColliders, &be.watch);
    std::erase(colliders, c);
    Rigidbody* body = c->body_;
    c->inWorld_ = false;
    c->body_ = nullptr;
    if (be.object) {
        still.Remove(be.object.get());
        world->removeCollisionObject(be.object.get());
        be.object.reset();
        if (body) {
            std::erase(riding, c);
            movingStale = true;
        }
    }
    if (body) {
        std::erase(body->colliders_, c);
        Wake(body);
        if (be.childIndex >= 0 && body->inWorld_)
            RebuildBody(body);
    }
    be.shape.reset();
    be.childIndex = -1;
    be.owner = nullptr;
    if (!dispatching)
        std::erase_if(touching, [c](const Pair& p) { return p.a.Get() == c || p.b.Get() == c; });
}

void PhysicsSystem::Impl::AddBody(Rigidbody* b) {
    Rigidbody::Backend& be = *b->backend_;
    be.owner = this;
    be.tag = ObjectTag{nullptr, b, b};
    be.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, be.empty.get(),
                                                  btVector3(1, 1, 1));
    be.body = std::make_unique<btRigidBody>(info);
    be.body->setUserPointer(&be.tag);
    be.body->setActivationState(DISABLE_DEACTIVATION);
    be.body->setDamping(0, 0);
    // No gyroscopic torque, as game physics usually goes without: the step skips the
    // per-body inertia solve, and nothing in a race spins fast enough for it to show.
    be.body->setFlags(be.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b->inWorld_ = true;
    bodies.push_back(b);
    be.order = nextOrder++;
    be.parked = false;
    awake.push_back(b);  // the last joined: the order holds
    movingStale = true;
    KeepRoomForMoving();
    b->GetNode().AddWatch(&be.watch);
    be.watch.raised = &raisedBodies;
    be.watch.owner = b;
    if (raisedBodies.capacity() < bodies.size() + 16)
        raisedBodies.reserve(2 * bodies.size() + 16);
    be.comOffset = glm::vec3(0.0f);
    be.body->setWorldTransform(BodyPoseFromNode(b));
    world->addRigidBody(be.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    RebuildBody(b);

    // Colliders below that now have this as their nearest body move over to it.
    b->GetNode().GetComponentsInChildren(adopt);
    for (Collider* c : adopt) {
        if (!c->inWorld_ || c->backend_->owner != this || c->body_ == b)
            continue;
        if (FindBody(c) != b)
            continue;
        RemoveCollider(c);
        AddCollider(c);
    }
}

void PhysicsSystem::Impl::RemoveBody(Rigidbody* b, bool reattach) {
    Rigidbody::Backend& be = *b->backend_;
    b->GetNode().RemoveWatch(&be.watch);
    be.watch.raised = nullptr;
    std::erase(raisedBodies, &be.watch);
    still.Remove(be.body.get());
    world->removeRigidBody(be.body.get());
    b->inWorld_ = false;
    std::erase(bodies, b);
    if (!be.parked)
        std::erase(awake, b);
    be.parked = false;
    movingStale = true;
    // A list kept between calls: a body leaving mid-race (a racer knocked out) allocates
    // nothing. Nothing below leaves another body.
    leaving.assign(b->colliders_.begin(), b->colliders_.end());
    for (Collider* c : leaving)
        RemoveCollider(c);
    b->colliders_.clear();
    be.body.reset();
    be.compound.reset();
    be.owner = nullptr;
    // They belong to a body further up now, or stand still.
    if (!reattach)
        return;
    for (Collider* c : leaving)
        if (c->IsActiveAndEnabled())
            AddCollider(c);
}

void PhysicsSystem::Impl::RebuildBody(Rigidbody* b) {
    Wake(b);
    Rigidbody::Backend& be = *b->backend_;
    btRigidBody* body = be.body.get();
    world->removeRigidBody(body);

    be.solids.clear();
    for (Collider* c : b->colliders_)
        if (!c->IsTrigger())
            be.solids.push_back(c);

    // The centre of mass sits at the volume-weighted centre of the solid colliders.
    const Node& node = b->GetNode();
    const glm::vec3 nodePos = node.Position();
    const glm::quat nodeRot = node.Rotation();
    glm::vec3 com(0.0f);
    float total = 0.0f;
    for (Collider* c : be.solids) {
        const float v = Volume(*c, c->backend_->shapeScale);
        com += v * c->GetNode().TransformPoint(c->Center());
        total += v;
    }
    be.comOffset = total > 0 ? glm::inverse(nodeRot) * (com / total - nodePos) : glm::vec3(0.0f);
    const btTransform pose = BodyPoseFromNode(b);
    const btTransform inv = pose.inverse();

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(be.solids.size()));
    for (std::size_t i = 0; i < be.solids.size(); ++i) {
        Collider* c = be.solids[i];
        c->backend_->local = inv * ColliderWorldPose(*c);
        c->backend_->childIndex = static_cast<int>(i);
        compound->addChildShape(c->backend_->local, c->backend_->shape.get());
    }
    be.hasSolid = !be.solids.empty();
    // One solid on the body's own node sits exactly at the body's centre of mass: Bullet
    // collides its shape directly, which is cheaper than a compound of one. The compound
    // is still kept for the mass and the bounds.
    be.direct = be.solids.size() == 1 && be.solids.front()->NodePtr() == b->NodePtr();
    if (be.direct)
        be.solids.front()->backend_->local = btTransform::getIdentity();
    body->setCollisionShape(be.direct     ? be.solids.front()->backend_->shape.get()
                            : be.hasSolid ? static_cast<btCollisionShape*>(compound.get())
                                          : be.empty.get());
    be.compound = std::move(compound);

    if (be.hasSolid) {
        body->setFriction(be.solids.front()->Friction());
        body->setRestitution(be.solids.front()->Bounciness());
    }
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    ApplyBodySettings(b);
    world->addRigidBody(body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    be.revision = node.TransformRevision();
    be.layer = node.Layer();
    be.watch.moved = false;
    for (Collider* c : b->colliders_)
        c->backend_->revision = c->GetNode().TransformRevision();
}

void PhysicsSystem::Impl::UpdateMass(Rigidbody* b) {
    Rigidbody::Backend& be = *b->backend_;
    btRigidBody* body = be.body.get();
    if (b->isKinematic_) {
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        if (be.hasSolid)
            be.compound->calculateLocalInertia(b->mass_, inertia);
        else
            inertia *= b->mass_ * 0.1f;
        body->setMassProps(b->mass_, inertia);
    }
    body->updateInertiaTensor();
    // A body moving further than half its smallest extent in a step is swept
    // (SweepFastBodies).
    be.sweepThreshold2 = 0.0f;
    if (be.hasSolid) {
        btVector3 mn, mx;
        be.compound->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = mx - mn;
        const float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), 0.01f);
        be.sweepThreshold2 = smallest * 0.5f * smallest * 0.5f;
    }
}

bool PhysicsSystem::Impl::ResizeBody(Rigidbody* b) {
    Rigidbody::Backend& be = *b->backend_;
    if (be.solids.empty())
        return false;
    for (Collider* c : be.solids)
        if (!RemakeShape(*c->backend_->shape, *c, AbsScale(c->GetNode())))
            return false;  // (a capsule that became a sphere): the caller rebuilds
    for (Collider* c : be.solids)
        c->backend_->shapeScale = AbsScale(c->GetNode());

    const Node& node = b->GetNode();
    const glm::vec3 nodePos = node.Position();
    const glm::quat nodeRot = node.Rotation();
    glm::vec3 com(0.0f);
    float total = 0.0f;
    for (Collider* c : be.solids) {
        const float v = Volume(*c, c->backend_->shapeScale);
        com += v * c->GetNode().TransformPoint(c->Center());
        total += v;
    }
    be.comOffset = total > 0 ? glm::inverse(nodeRot) * (com / total - nodePos) : glm::vec3(0.0f);
    const btTransform pose = BodyPoseFromNode(b);
    const btTransform inv = pose.inverse();
    const bool direct = be.direct;
    for (std::size_t i = 0; i < be.solids.size(); ++i) {
        Collider* c = be.solids[i];
        c->backend_->local = direct ? btTransform::getIdentity() : inv * ColliderWorldPose(*c);
        be.compound->updateChildTransform(static_cast<int>(i), c->backend_->local, false);
    }
    be.compound->recalculateLocalAabb();
    UpdateMass(b);
    btRigidBody* body = be.body.get();
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(body);
    return true;
}

void PhysicsSystem::Impl::ApplyBodySettings(Rigidbody* b) {
    Rigidbody::Backend& be = *b->backend_;
    btRigidBody* body = be.body.get();
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b->isKinematic_)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!be.hasSolid)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    UpdateMass(b);

    const RigidbodyConstraints k = b->constraints_;
    auto free = [k](RigidbodyConstraints f) { return HasConstraint(k, f) ? 0.0f : 1.0f; };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    body->setLinearFactor(linear);
    body->setAngularFactor(angular);
    body->setLinearVelocity(body->getLinearVelocity() * linear);
    body->setAngularVelocity(body->getAngularVelocity() * angular);

    if (b->useGravity_) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world->getGravity());
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    // Kinematic bodies sleep while their node stays put (SyncBeforeStep wakes them).
    be.stillSteps = 0;
    Wake(b);
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->activate(true);
}

// ---- the step -------------------------------------------------------------------------

void PhysicsSystem::Impl::SaveKinematicState(float dt) {
    for (Rigidbody* b : awake) {
        btRigidBody* body = b->backend_->body.get();
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(dt);
    }
}

void PhysicsSystem::Impl::UpdateMovingBounds() {
    moving.clear();
    for (Rigidbody* b : awake)
        moving.push_back(b->backend_->body.get());
    for (Collider* c : riding)
        moving.push_back(c->backend_->object.get());
    // The broadphase trees depend on the order bounds are set in.
    std::sort(moving.begin(), moving.end(),
              [](const btCollisionObject* x, const btCollisionObject* y) {
                  return x->getWorldArrayIndex() < y->getWorldArrayIndex();
              });
    for (btCollisionObject* o : moving)
        if (o->isActive())
            world->updateSingleAabb(o);
}

namespace {
template <class V>
void KeepRoom(V& v, std::size_t n) {
    if (v.capacity() < n)
        v.reserve(std::max(n, 2 * v.capacity()));
}
}  // namespace

void PhysicsSystem::Impl::KeepRoomForMoving() {
    // Every body can wake and every body and rider can move mid-race (a broken obstacle's
    // pieces): the per-step lists hold them all from the start.
    const std::size_t n = bodies.size(), all = bodies.size() + riding.size();
    KeepRoom(awake, n);
    KeepRoom(bodyScratch, n);
    KeepRoom(writeOrder, n);
    KeepRoom(moving, all);
    KeepRoom(movingBoxes, all);
}

void PhysicsSystem::Impl::Wake(Rigidbody* b) {
    Rigidbody::Backend& be = *b->backend_;
    if (!be.parked || !b->inWorld_ || be.owner != this)
        return;
    be.parked = false;
    still.Remove(be.body.get());
    awake.push_back(b);
    awakeUnsorted = true;
    movingStale = true;
}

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

void PhysicsSystem::Impl::SyncBeforeStep(float dt) {
    for (TransformWatch* w : raisedBodies)
        Wake(static_cast<Rigidbody*>(w->owner));
    raisedBodies.clear();
    if (awakeUnsorted) {
        std::sort(awake.begin(), awake.end(), [](const Rigidbody* x, const Rigidbody* y) {
            return x->backend_->order < y->backend_->order;
        });
        awakeUnsorted = false;
    }
    bool parking = false;
    bodyScratch.assign(awake.begin(), awake.end());
    for (Rigidbody* b : bodyScratch) {
        if (!b->inWorld_)
            continue;
        Node& node = b->GetNode();
        if (b->pendingPosition_)
            node.SetPosition(*b->pendingPosition_);
        if (b->pendingRotation_)
            node.SetRotation(*b->pendingRotation_);
        b->pendingPosition_.reset();
        b->pendingRotation_.reset();
        // A node written to a non-finite pose must not teleport its body there: the node
        // goes back to the body instead.
        if (b->backend_->watch.moved && node.TransformRevision() != b->backend_->revision) {
            const glm::vec3 np = node.Position();
            const glm::quat nq = node.Rotation();
            if (!std::isfinite(np.x + np.y + np.z) || !std::isfinite(nq.x + nq.y + nq.z + nq.w)) {
                b->Refuses(false, "pose");
                node.SetPositionAndRotation(b->Position(), b->Rotation());
            }
        }

        Rigidbody::Backend& be = *b->backend_;
        // A sleeping kinematic body whose only solid is on its unmoved node has nothing to
        // sync (the common case: the intact pieces of every obstacle on the course).
        if (b->isKinematic_ && be.direct && be.stillSteps >= 2 && !be.watch.moved &&
            node.Layer() == be.layer && be.colliderCount == b->colliders_.size()) {
            ++be.stillSteps;
            be.stepVelocity = glm::vec3(0.0f);
            b->drivenLastStep_ = b->driven_;
            b->driven_ = false;
            be.stepStart = be.body->getWorldTransform();
            // Every later step would do just this until something wakes it.
            if (!b->drivenLastStep_) {
                be.parked = true;
                parking = true;
                still.Add(be.body.get());
            }
            continue;
        }
        be.colliderCount = b->colliders_.size();
        // A kinematic body travels from where the last step left it to its node's pose.
        const btTransform before = be.body->getWorldTransform();
        // A new layer needs new broadphase pairs.
        bool rebuild = node.Layer() != be.layer;
        bool reshape = false;
        for (Collider* c : be.solids) {
            const std::uint64_t rev = c->GetNode().TransformRevision();
            if (rev == c->backend_->revision)
                continue;
            if (ShapeOutOfDate(c)) {
                reshape = true;
                break;
            }
        }
        // New sizes (a scale tween) are set on the shapes where they are; the body keeps
        // its place in the world and its contacts.
        if (reshape && !rebuild && !ResizeBody(b))
            rebuild = true;
        if (rebuild) {
            const btVector3 v = be.body->getLinearVelocity(), w = be.body->getAngularVelocity();
            for (Collider* c : be.solids) {
                c->backend_->shapeScale = AbsScale(c->GetNode());
                c->backend_->shape = MakeShape(*c, c->backend_->shapeScale);
            }
            RebuildBody(b);
            be.body->setLinearVelocity(v);
            be.body->setAngularVelocity(w);
        }
        btRigidBody* body = be.body.get();
        const std::uint64_t rev = node.TransformRevision();
        if (b->isKinematic_) {
            // Bullet derives the kinematic velocity from the move, so it pushes what it meets.
            // A kinematic body whose node stayed put keeps its pose and box.
            if (rev != be.revision || rebuild || reshape) {
                if (body->getActivationState() == ISLAND_SLEEPING)
                    body->forceActivationState(DISABLE_DEACTIVATION);
                be.stillSteps = 0;
                // Bullet updates the bounds of every awake object as the step begins.
                body->setWorldTransform(BodyPoseFromNode(b));
            } else if (++be.stillSteps >= 2 && body->getActivationState() != ISLAND_SLEEPING) {
                // Standing still since the last step, so its velocity is already zero:
                // Bullet need not look at it until it moves again.
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->forceActivationState(ISLAND_SLEEPING);
            }
        } else if (rev != be.revision) {
            const btTransform pose = BodyPoseFromNode(b);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
        }
        be.revision = rev;
        be.watch.moved = false;
        for (Collider* c : b->colliders_)
            c->backend_->revision = c->GetNode().TransformRevision();

        if (!b->isKinematic_) {
            const float lin = std::clamp(1.0f - b->drag_ * dt, 0.0f, 1.0f);
            const float ang = std::clamp(1.0f - b->angularDrag_ * dt, 0.0f, 1.0f);
            if (lin < 1.0f)
                body->setLinearVelocity(body->getLinearVelocity() * lin);
            if (ang < 1.0f)
                body->setAngularVelocity(body->getAngularVelocity() * ang);
        }
        be.stepVelocity = ToGlm(body->getLinearVelocity());
        // A velocity written since the last step is the one the body moves with: ground
        // friction would take a little of it every step.
        if (be.hasSolid) {
            const float friction =
                b->driven_ && !b->isKinematic_ ? 0.0f : be.solids.front()->Friction();
            if (body->getFriction() != friction)
                body->setFriction(friction);
        }
        // A velocity written after a step without one is a launch. Stepping moves a body with
        // its velocity after gravity's pull, so a launch starts half a step's pull back and
        // the body then follows the exact parabola through every step.
        if (b->driven_ && !b->drivenLastStep_ && !b->isKinematic_)
            body->setLinearVelocity(body->getLinearVelocity() -
                                    body->getGravity() * body->getLinearFactor() * (0.5f * dt));
        b->drivenLastStep_ = b->driven_;
        b->driven_ = false;
        be.stepStart = b->isKinematic_ ? before : body->getWorldTransform();
    }

    if (parking)
        std::erase_if(awake, [](const Rigidbody* b) { return b->backend_->parked; });

    // Only colliders whose watch went up since the last step, in the order they joined.
    colliderScratch.clear();
    for (TransformWatch* w : raisedColliders)
        colliderScratch.push_back(static_cast<Collider*>(w->owner));
    raisedColliders.clear();
    std::sort(colliderScratch.begin(), colliderScratch.end(),
              [](const Collider* x, const Collider* y) {
                  return x->backend_->order < y->backend_->order;
              });
    colliderScratch.erase(std::unique(colliderScratch.begin(), colliderScratch.end()),
                          colliderScratch.end());
    rehome.clear();
    for (Collider* c : colliderScratch) {
        Collider::Backend& be = *c->backend_;
        // Neither moved (nor an ancestor, nor a body it rides on) nor given another layer
        // since its pose was last set: nothing to look at.
        if (!be.object || !be.watch.moved)
            continue;
        const std::uint64_t rev = c->GetNode().TransformRevision();
        if (c->GetNode().Layer() != be.layer) {
            rehome.push_back(c);
            continue;
        }
        be.watch.moved = false;
        if (rev == be.poseRevision)
            continue;
        be.revision = rev;
        be.poseRevision = rev;
        if (!c->body_ && FindBody(c)) {
            // Moved under a body since it was added.
            rehome.push_back(c);
            continue;
        }
        if (!Near(AbsScale(c->GetNode()), be.shapeScale, 1e-5f)) {
            be.shapeScale = AbsScale(c->GetNode());
            if (RemakeShape(*be.shape, *c, be.shapeScale)) {
                be.object->setWorldTransform(ColliderWorldPose(*c));
            } else {
                world->removeCollisionObject(be.object.get());
                be.shape = MakeShape(*c, be.shapeScale);
                be.object->setCollisionShape(be.shape.get());
                be.object->setWorldTransform(ColliderWorldPose(*c));
                world->addCollisionObject(be.object.get(), btBroadphaseProxy::AllFilter,
                                          btBroadphaseProxy::AllFilter);
            }
        } else {
            be.object->setWorldTransform(ColliderWorldPose(*c));
        }
        // Awake ones (triggers riding on bodies) get their bounds from Bullet's step.
        if (!be.object->isActive()) {
            world->updateSingleAabb(be.object.get());
            still.Update(be.object.get());
        }
    }
    for (Collider* c : rehome) {
        RemoveCollider(c);
        AddCollider(c);
    }
}

namespace {}  // namespace

Collider* PhysicsSystem::Impl::Resolve(const btCollisionObject* o, int index) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag)
        return nullptr;
    if (tag->collider)
        return tag->collider;
    if (!tag->body)
        return nullptr;
    const auto& solids = tag->body->backend_->solids;
    if (index >= 0 && index < static_cast<int>(solids.size()))
        return solids[index];
    return solids.size() == 1 ? solids.front() : nullptr;
}

glm::vec3 PhysicsSystem::Impl::StepVelocity(const Collider* c) {
    const Rigidbody* b = c->AttachedRigidbody();
    return b ? b->backend_->stepVelocity : glm::vec3(0.0f);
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

bool Dynamic(const Collider* c) {
    return c->AttachedRigidbody() && !c->AttachedRigidbody()->IsKinematic();
}

}  // namespace

void PhysicsSystem::Impl::Deliver(Phase phase, const Pair& pair,
                                  const std::vector<ContactPoint>& store, bool sideA) {
    Collider& self = sideA ? *pair.a : *pair.b;
    const Ref<Collider>& otherRef = sideA ? pair.b : pair.a;
    // The components on the collider's node, then on its body's node when that is another.
    // Those known to leave this callback at its default are passed over: it would do nothing.
    const std::uint8_t callback =
        static_cast<std::uint8_t>((phase == Phase::Enter  ? Component::kTriggerEnter
                                   : phase == Phase::Stay ? Component::kTriggerStay
                                                          : Component::kTriggerExit)
                                  << (pair.trigger ? 0 : 3));
    std::vector<Ref<Component>> list;
    list.swap(receivers);
    list.clear();
    auto add = [&list, callback](Node& n) {
        for (std::size_t i = 0; i < n.ComponentCount(); ++i)
            if (Component* c = n.ComponentAt(i); !c->Ignores(callback))
                list.emplace_back(c);
    };
    add(self.GetNode());
    if (Rigidbody* b = self.AttachedRigidbody(); b && b->NodePtr() != self.NodePtr())
        add(b->GetNode());
    if (list.empty()) {
        receivers.swap(list);
        return;
    }

    if (!pair.trigger) {
        Collider* other = otherRef.Get();
        record.collider = other;
        record.rigidbody = other->AttachedRigidbody();
        record.thisCollider = &self;
        record.relativeVelocity = StepVelocity(other) - StepVelocity(&self);
        record.contacts.assign(store.begin() + pair.first, store.begin() + pair.first + pair.count);
        if (!sideA)
            for (ContactPoint& p : record.contacts)
                p.normal = -p.normal;
    }
    // Callbacks may destroy either side or the receivers: everything is looked up again.
    const Collision& rec = record;
    for (const Ref<Component>& r : list) {
        Component* comp = r.Get();
        Collider* other = otherRef.Get();
        if (!comp || !other || !comp->IsActiveAndEnabled())
            continue;
        if (pair.trigger) {
            if (phase == Phase::Enter)
                comp->OnTriggerEnter(*other);
            if (phase == Phase::Stay)
                comp->OnTriggerStay(*other);
            if (phase == Phase::Exit)
                comp->OnTriggerExit(*other);
        } else {
            if (phase == Phase::Enter)
                comp->OnCollisionEnter(rec);
            if (phase == Phase::Stay)
                comp->OnCollisionStay(rec);
            if (phase == Phase::Exit)
                comp->OnCollisionExit(rec);
        }
    }
    list.clear();
    receivers.swap(list);
}

void PhysicsSystem::Impl::FindAndDispatchContacts() {
    found.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* a = Resolve(m->getBody0(), pt.m_index0);
            Collider* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b)
                continue;
            const bool trigger = a->IsTrigger() || b->IsTrigger();
            const float d = pt.getDistance();
            if (trigger ? d >= 0.0f : d > kSolidTouch)
                continue;
            if (!trigger && !Dynamic(a) && !Dynamic(b))
                continue;
            if (trigger && !a->AttachedRigidbody() && !b->AttachedRigidbody())
                continue;
            float sign = 1.0f;  // Bullet's normal points from body1 towards body0
            if (a->Serial() > b->Serial()) {
                std::swap(a, b);
                sign = -1.0f;
            }
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            found.push_back({PairKey{a->Serial(), b->Serial()}, a, b, trigger,
                             ContactPoint{ToGlm(mid), ToGlm(pt.m_normalWorldOnB) * sign, d}});
        }
    }
    found.insert(found.end(), sweptTriggers.begin(), sweptTriggers.end());
    // Plain sort: a stable one would allocate, and the order is the same for the same input.
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
    current.clear();
    currentContacts.clear();
    for (const Found& f : found) {
        if (current.empty() || current.back().key != f.key) {
            Pair p;
            p.key = f.key;
            p.a = f.a;
            p.b = f.b;
            p.trigger = f.trigger;
            p.first = static_cast<std::uint32_t>(currentContacts.size());
            current.push_back(std::move(p));
        }
        if (!f.trigger) {
            currentContacts.push_back(f.point);
            ++current.back().count;
        }
    }

    events.clear();
    std::size_t p = 0, n = 0;
    while (p < touching.size() || n < current.size()) {
        if (n == current.size() || (p < touching.size() && touching[p].key < current[n].key)) {
            events.push_back({Phase::Exit, true, p++});
        } else if (p == touching.size() || current[n].key < touching[p].key) {
            events.push_back({Phase::Enter, false, n++});
        } else {
            events.push_back({Phase::Stay, false, n++});
            ++p;
        }
    }

    dispatching = true;
    auto live = [](const Ref<Collider>& c) { return c.Get() && c->inWorld_; };
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Transition e = events[i];
        const Pair& pr = e.previous ? touching[e.index] : current[e.index];
        const std::vector<ContactPoint>& store = e.previous ? touchingContacts : currentContacts;
        if (!live(pr.a) || !live(pr.b))
            continue;
        Deliver(e.phase, pr, store, true);
        if (!live(pr.a) || !live(pr.b))
            continue;
        Deliver(e.phase, pr, store, false);
    }
    dispatching = false;
    std::swap(touching, current);
    std::swap(touchingContacts, currentContacts);
    // Pairs whose collider left the world during the callbacks start afresh if it returns.
    std::erase_if(touching, [&](const Pair& pr) { return !live(pr.a) || !live(pr.b); });
}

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

void PhysicsSystem::Impl::RebalanceStatics() {
    // The broadphase moves objects that stay put into its fixed tree one at a time, and a
    // course built in a row makes that tree deep, which every ray pays for. Once the new
    // ones have settled in it, both trees are rebuilt top-down.
    if (staticsAdded == 0 || ++stepsSinceStatics < 3)
        return;
    if (staticsAdded >= 8)
        static_cast<btDbvtBroadphase*>(broadphase.get())->optimize();
    staticsAdded = 0;
    stepsSinceStatics = 0;
}

void PhysicsSystem::Impl::WriteBack() {
    writeOrder.clear();
    // Parked bodies are kinematic.
    for (std::size_t i = 0; i < awake.size(); ++i) {
        Rigidbody* b = awake[i];
        if (b->isKinematic_)
            continue;
        // Moved from outside since the sync (a contact callback): that write wins and
        // teleports the body before the next step.
        if (b->GetNode().TransformRevision() != b->backend_->revision)
            continue;
        int depth = 0;
        for (const Node* n = b->GetNode().Parent(); n; n = n->Parent())
            ++depth;
        writeOrder.push_back({depth, i, b});
    }
    // Parents first, so a child body's own pose is the one that stays.
    std::sort(writeOrder.begin(), writeOrder.end(), [](const WriteItem& x, const WriteItem& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    for (const WriteItem& it : writeOrder) {
        const btTransform& t = it.body->backend_->body->getWorldTransform();
        const glm::quat rot = glm::normalize(ToGlm(t.getRotation()));
        it.body->GetNode().SetPositionAndRotation(
            ToGlm(t.getOrigin()) - rot * it.body->backend_->comOffset, rot);
    }
    for (const WriteItem& it : writeOrder) {
        it.body->backend_->revision = it.body->GetNode().TransformRevision();
        for (Collider* c : it.body->colliders_)
            c->backend_->revision = c->GetNode().TransformRevision();
    }
}

// ---- the system -----------------------------------------------------------------------

namespace {

void LoadSettings(btDiscreteDynamicsWorld& world) {
    const PhysicsSettings settings = PhysicsSettings::Load();
    settings.ApplyLayers();
    world.setGravity(ToBt(settings.gravity));
}

}  // namespace

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()), previous_(g_current) {
    LoadSettings(*impl_->world);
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
    // A step asked for from inside a contact callback would re-enter the world.
    if (dt <= 0.0f || impl_->stepping)
        return;
    impl_->stepping = true;
    impl_->movingStale = true;
    impl_->SyncBeforeStep(dt);
    impl_->RebalanceStatics();
    impl_->world->stepSimulation(dt, 0);
    impl_->SweepFastBodies();
    impl_->FindAndDispatchContacts();
    impl_->WriteBack();
    impl_->movingStale = true;  // the step moved them
    impl_->stepping = false;
}

}  // namespace engine
