#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform node scale uses its largest axis.
class SphereCollider : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Kind ShapeKind() const override { return Kind::Sphere; }

  private:
    float radius_;
};

}  // namespace engine
