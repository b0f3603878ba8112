#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

// Base of the box, sphere and capsule colliders. A collider belongs to the nearest
// rigid body on its node or an ancestor; without one it is static. Disabling the
// component (or its node) takes it out of the world.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    float Friction() const { return friction_; }
    void SetFriction(float f);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // The body this collider moves with; null for a static collider.
    Rigidbody* AttachedRigidbody() const { return body_; }

    // World centre of the shape.
    glm::vec3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

    enum class Kind { Box, Sphere, Capsule };
    virtual Kind ShapeKind() const = 0;
    // Creation order; keeps the order of contact callbacks fixed.
    std::uint64_t Serial() const { return serial_; }

  protected:
    // Rebuilds the shape after a size change.
    void ShapeChanged();

  private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    Rigidbody* body_ = nullptr;
    bool inWorld_ = false;
    std::uint64_t serial_;
    struct Backend;
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine
