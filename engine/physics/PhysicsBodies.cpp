// The body registry: colliders and bodies joining and leaving the world, a body's compound
// and mass made from its colliders, and which bodies a step has to look at (`awake`) and
// which it may leave alone (parked, in the still grid).
#include <algorithm>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

// The centre of mass sits at the volume-weighted centre of the solid colliders; this is
// its offset from the body's node, in the node's frame.
glm::vec3 PhysicsSystem::Impl::SolidsCentreOffset(const Rigidbody& b,
                                                  const std::vector<Collider*>& solids) {
    const Node& node = b.GetNode();
    glm::vec3 com(0.0f);
    float total = 0.0f;
    for (Collider* c : solids) {
        const float v = ShapeVolume(*c, c->backend_->shapeScale);
        com += v * c->GetNode().TransformPoint(c->Center());
        total += v;
    }
    return total > 0 ? glm::inverse(node.Rotation()) * (com / total - node.Position())
                     : glm::vec3(0.0f);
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
    if (!NearlyEqual(AbsScale(c->GetNode()), c->backend_->shapeScale, 1e-5f))
        return true;
    if (c->backend_->childIndex < 0 || !c->body_)
        return false;
    // On the body's own node its place in the body changes only with the scale.
    if (c->NodePtr() == c->body_->NodePtr())
        return false;
    const btTransform local = BodyPoseFromNode(c->body_).inverse() * ColliderWorldPose(*c);
    return !SamePose(local, c->backend_->local);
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

    be.comOffset = SolidsCentreOffset(*b, be.solids);
    const Node& node = b->GetNode();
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

    be.comOffset = SolidsCentreOffset(*b, be.solids);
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

}  // namespace engine
