/*
 * Ties a collider's settings to its place in a physics world: enabling adds it, disabling or
 * destruction removes it through the owner held in the backend. Setters store the value first,
 * then ShapeChanged takes the collider out and adds it again; outside a world only the field
 * changes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Node.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
std::uint64_t g_colliderSerial = 0;
}

// Pre-increment gives the first collider serial 1; destroying one does not free its number.
Collider::Collider() : serial_(++g_colliderSerial), backend_(std::make_unique<Backend>()) {}

Collider::~Collider() {
    if (inWorld_ && backend_->owner)
        backend_->owner->RemoveCollider(this);
}

void Collider::OnEnable() {
    if (inWorld_)
        return;
    if (PhysicsSystem* p = PhysicsSystem::Current())
        p->World().AddCollider(this);
}

void Collider::OnDisable() {
    if (inWorld_ && backend_->owner)
        backend_->owner->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (!inWorld_ || !backend_->owner)
        return;
    PhysicsSystem::Impl* owner = backend_->owner;
    owner->RemoveCollider(this);
    owner->AddCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::SetFriction(float f) {
    friction_ = f < 0 ? 0 : f;
    ShapeChanged();
}

void Collider::SetBounciness(float b) {
    // Clamped to 0..1, so 1.5 is stored as 1.
    bounciness_ = b < 0 ? 0 : (b > 1 ? 1 : b);
    ShapeChanged();
}

glm::vec3 Collider::WorldCenter() const {
    return GetNode().TransformPoint(center_);
}

}  // namespace engine
