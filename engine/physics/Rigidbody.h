#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class Collider;
class PhysicsSystem;

// A simulated body. Its shape is every collider on its node and on descendants that
// have no nearer body of their own. After each physics step the body's pose is written
// to its node; writing the node's transform from outside teleports the body. Kinematic
// bodies follow their node and are never moved by the simulation.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: the velocity loses drag × dt of itself per step.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Switching keeps the pose; a body made dynamic starts at rest.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    glm::vec3 Velocity() const;
    // The body moves with a velocity written before a step through that step: friction
    // does not slow it (a body driven every frame keeps its speed on the ground).
    // A write after a step without one is a launch: the body follows the exact parabola of
    // that velocity under gravity, and its velocity reads half a step's pull behind in flight.
    void SetVelocity(const glm::vec3& v);
    // Radians per second, world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Pose the body takes in the next step; a kinematic body sweeps there, pushing what
    // is in the way. Like every setter here, a NaN or infinite value is ignored (logged
    // once per body).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The body's world pose as the simulation has it.
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    void OnEnable() override;
    void OnDisable() override;

    // Colliders that make up the body, in hierarchy order.
    const std::vector<Collider*>& Colliders() const { return colliders_; }

  private:
    friend class PhysicsSystem;
    friend class Collider;

    // True, after one log line per body, when a written value is NaN or infinite.
    bool Refuses(bool finite, const char* what);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool driven_ = false;  // velocity written since the last step
    bool drivenLastStep_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool inWorld_ = false;
    bool reportedNonFinite_ = false;
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    std::vector<Collider*> colliders_;
    struct Backend;
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine
