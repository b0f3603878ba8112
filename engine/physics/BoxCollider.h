#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An axis-aligned box in the node's space; the node's scale stretches it.
class BoxCollider : public Collider {
  public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f),
                         const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    Kind ShapeKind() const override { return Kind::Box; }

  private:
    glm::vec3 size_;
};

}  // namespace engine
