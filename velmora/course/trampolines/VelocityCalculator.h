#pragma once

#include <glm/vec3.hpp>

namespace velmora {

// The ballistic launch that carries a racer from a point to a target over an apex height.
class VelocityCalculator {
  public:
    VelocityCalculator(const glm::vec3& initialVelocity, float timeToTarget)
        : initialVelocity_(initialVelocity), timeToTarget_(timeToTarget) {}

    const glm::vec3& InitialVelocity() const { return initialVelocity_; }
    float TimeToTarget() const { return timeToTarget_; }

    // Launch from origin so that the body rises by height above it and then passes through
    // target, under the physics world's gravity. Needs height >= 0, height >= the target's
    // rise over the origin, and gravity pointing down.
    static VelocityCalculator CalculateLaunchData(const glm::vec3& originPosition,
                                                  const glm::vec3& targetPosition, float height);
    // The same with an explicit vertical gravity (negative).
    static VelocityCalculator CalculateLaunchData(const glm::vec3& originPosition,
                                                  const glm::vec3& targetPosition, float height,
                                                  float gravityY);

    // Position along the launched arc after t seconds (the preview of the flight).
    static glm::vec3 PointAt(const glm::vec3& originPosition, const glm::vec3& initialVelocity,
                             float gravityY, float t);

    // Arc preview for level editing; the game has no editor view, so it draws nothing.
    static void DrawGizmos(const glm::vec3& startPosition, const glm::vec3& endPosition,
                           float height, const glm::vec3& drawColor);

  private:
    glm::vec3 initialVelocity_;
    float timeToTarget_;
};

}  // namespace velmora
