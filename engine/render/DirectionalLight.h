#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// The sun: shines along its node's forward (+z) direction. The first enabled one lights
// the scene.
class DirectionalLight : public Component {
  public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;

    glm::vec3 Direction() const;
    static DirectionalLight* Main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
