#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// Looks down its node's +z with the node's +y up. The projection mirrors x so that, in
// this x-right / y-up / z-forward world, +x shows on the right of the screen.
class Camera : public Component {
  public:
    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0;  // the enabled camera with the highest depth draws the scene

    // The camera that draws the scene: highest depth, then the first enabled.
    static Camera* Main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Kept while the camera's transform, lens and the aspect stay the same: screen-space
    // layout asks for it many times a frame.
    const glm::mat4& ViewProjection(float aspect) const;

    // Pixels with the origin bottom-left (the touch convention), z = distance along the
    // view direction. Uses the current screen size.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& pixels) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float fieldOfView_ = 60.0f;
    struct ViewCache {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        std::uint64_t revision = ~0ull;
        float aspect = 0.0f, fov = 0.0f, nearClip = 0.0f, farClip = 0.0f;
    };
    mutable ViewCache view_;
    const ViewCache& View(float aspect) const;
};

}  // namespace engine
