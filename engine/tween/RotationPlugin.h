#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

class Node;

// A node's local or world rotation towards Euler angles (degrees), either the shortest
// way or along the angles (turns of 360 degrees and more).
class RotationPlugin : public TweenPlugin {
  public:
    RotationPlugin(Node* node, bool local, glm::vec3 givenDegrees, RotateMode mode);

    void Capture(bool relative, bool from) override;
    void Apply(int cycle, float eased) override;

  private:
    glm::quat Read() const;
    void Write(const glm::quat& q) const;

    Node* node_;
    bool local_;
    glm::vec3 given_;
    RotateMode mode_;
    bool relative_ = false;
    glm::quat startQuat_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat endQuat_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 startEuler_{0.0f};
    glm::vec3 endEuler_{0.0f};
    glm::vec3 change_{0.0f};
};

}  // namespace engine
