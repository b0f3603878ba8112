#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (0 = x, 1 = y, 2 = z). Height is the full length,
// caps included; a height under twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             const glm::vec3& center = glm::vec3(0.0f));

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    Kind ShapeKind() const override { return Kind::Capsule; }

  private:
    float radius_;
    float height_;
    int direction_;
};

}  // namespace engine
