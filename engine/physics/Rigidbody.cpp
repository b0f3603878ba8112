/*
 * Keeps a body's settings and passes changes on to its Bullet body. Mass, drag, gravity,
 * constraints and the kinematic flag are stored here, so they can be set before the body enters
 * the world in OnEnable. Velocities, forces and torques live only in the Bullet body: outside the
 * world they are dropped, and velocities read as zero. Moves wait in the pending fields. Float
 * input passes Refuses before it is stored or reaches Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

Rigidbody::Rigidbody() : backend_(std::make_unique<Backend>()) {}

// True tells the caller to drop the value and keep the old state. The flag is shared by all
// setters, so a bad mass also silences the line for a later bad velocity.
bool Rigidbody::Refuses(bool finite, const char* what) {
    if (finite)
        return false;
    // A NaN inside the simulation spreads to everything the body touches; one line per
    // body is enough to find the caller.
    if (!reportedNonFinite_) {
        reportedNonFinite_ = true;
        Log::Error(
            "Rigidbody on \"{}\": ignored a non-finite {} (further ones are ignored "
            "silently)",
            NodePtr() ? GetNode().Name() : std::string("?"), what);
    }
    return true;
}

// Runs before backend_ is freed, so the world lets go of the Bullet body while it still exists.
Rigidbody::~Rigidbody() {
    if (inWorld_ && backend_->owner)
        backend_->owner->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (inWorld_)
        return;
    // Without a current physics system the body stays out of the world.
    if (PhysicsSystem* p = PhysicsSystem::Current())
        p->World().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (inWorld_ && backend_->owner)
        backend_->owner->RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
    if (Refuses(std::isfinite(mass), "mass"))
        return;
    // Zero and negative masses become 1e-6, because Bullet takes a mass of 0 to mean a static
    // body.
    mass_ = mass > 1e-6f ? mass : 1e-6f;
    if (inWorld_)
        backend_->owner->ApplyBodySettings(this);
}

void Rigidbody::SetDrag(float drag) {
    // Only stored: unlike SetMass, nothing is pushed to the world here.
    if (!Refuses(std::isfinite(drag), "drag"))
        drag_ = drag < 0 ? 0 : drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Refuses(std::isfinite(drag), "angular drag"))
        angularDrag_ = drag < 0 ? 0 : drag;
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (inWorld_)
        backend_->owner->ApplyBodySettings(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again must not stop a moving body or rebuild it.
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (!inWorld_)
        return;
    btRigidBody* body = backend_->body.get();
    // The body is where its node is: kinematic bodies follow their node, and a dynamic
    // body's node was written from it after the last step.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    backend_->owner->RebuildBody(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (inWorld_)
        backend_->owner->ApplyBodySettings(this);
}

glm::vec3 Rigidbody::Velocity() const {
    return inWorld_ ? ToGlm(backend_->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // The world check comes first, so a bad value written outside the world is not logged.
    if (!inWorld_ || Refuses(Finite(v), "velocity"))
        return;
    // The factor removes locked axes, which setLinearVelocity itself would not: (3, 5, 0) with
    // factor (1, 0, 1) becomes (3, 0, 0).
    backend_->body->setLinearVelocity(ToBt(v) * backend_->body->getLinearFactor());
    // Only this setter marks the body as driven; forces and angular velocity do not.
    driven_ = true;
    backend_->owner->Wake(this);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return inWorld_ ? ToGlm(backend_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!inWorld_ || Refuses(Finite(w), "angular velocity"))
        return;
    backend_->body->setAngularVelocity(ToBt(w) * backend_->body->getAngularFactor());
    backend_->owner->Wake(this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Kinematic bodies ignore forces without a log line.
    if (!inWorld_ || isKinematic_ || Refuses(Finite(force), "force"))
        return;
    btRigidBody* body = backend_->body.get();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so it cancels out: at mass 2, an acceleration of 3
            // is applied as a force of 6. VelocityChange does the same with an impulse.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * mass_);
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!inWorld_ || isKinematic_ || Refuses(Finite(torque), "torque"))
        return;
    btRigidBody* body = backend_->body.get();
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Added straight to the angular velocity, so the inertia plays no part, whereas Force
            // and Impulse go through it. One call is worth one fixed step: 10 rad/s² over a 0.02 s
            // step adds 0.2 rad/s.
            body->setAngularVelocity(body->getAngularVelocity() +
                                     t * body->getAngularFactor() * Time::FixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (Refuses(Finite(position), "position"))
        return;
    // A second call before the value is used replaces the first.
    pendingPosition_ = position;
    if (inWorld_ && backend_->owner)
        backend_->owner->Wake(this);
}
void Rigidbody::MoveRotation(const glm::quat& rotation) {
    // Normalized before the check: NaN and infinite parts still come out as NaN, so they are
    // caught.
    const glm::quat q = glm::normalize(rotation);
    if (Refuses(Finite(q), "rotation"))
        return;
    pendingRotation_ = q;
    if (inWorld_ && backend_->owner)
        backend_->owner->Wake(this);
}

glm::vec3 Rigidbody::Position() const {
    if (!inWorld_)
        return GetNode().Position();
    const btTransform& t = backend_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the offset is turned with the body and taken off
    // to get the node's position. Unrotated, an origin of (0, 5, 0) with offset (0, 1, 0) gives
    // (0, 4, 0). Rotation needs no such step.
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * backend_->comOffset;
}

glm::quat Rigidbody::Rotation() const {
    if (!inWorld_)
        return GetNode().Rotation();
    return ToGlm(backend_->body->getWorldTransform().getRotation());
}

}  // namespace engine
