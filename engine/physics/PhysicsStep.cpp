// The step's own stages around Bullet's: the node → body sync before it (teleports, kinematic
// moves, new sizes and layers, parking still bodies), the bounds and kinematic state Bullet
// asks for during it, and the body → node write-back after it.
#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBackend.h"

namespace engine {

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
        if (!NearlyEqual(AbsScale(c->GetNode()), be.shapeScale, 1e-5f)) {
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

}  // namespace engine
