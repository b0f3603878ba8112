#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// The sides of a roof, in its own frame: the far end is +z, the way the course runs.
enum class RoofEdge { Front, Back, Left, Right };

// Where a racer went off a roof: the point on the edge and the edge's direction there.
struct RoofExit {
    RoofEdge edge = RoofEdge::Front;
    glm::vec3 point{0.0f};  // on the edge, at roof height
    glm::vec3 along{1.0f, 0.0f, 0.0f};
    glm::vec3 outward{0.0f, 0.0f, 1.0f};
};

// A roof's top as a rectangle: the ground a racer runs on and the edges it can leave by.
// Pure geometry, no physics.
class RoofFootprint {
  public:
    RoofFootprint() = default;
    RoofFootprint(const glm::vec3& topCenter, const glm::vec2& halfSize,
                  const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    const glm::vec3& TopCenter() const { return topCenter_; }
    const glm::vec2& HalfSize() const { return halfSize_; }
    float Top() const { return topCenter_.y; }

    // Over the roof and no lower than a little under its top: a racer standing on it, or
    // in the air above it.
    bool Holds(const glm::vec3& p) const;
    // Where the way from a point over the roof to one beyond it crosses the edge. A way
    // that never leaves the rectangle gives the edge nearest its end.
    RoofExit ExitBetween(const glm::vec3& inside, const glm::vec3& outside) const;

    static constexpr float kBelowTop = 0.6f;

  private:
    glm::vec2 Local(const glm::vec3& p) const;
    RoofExit MakeExit(RoofEdge edge, glm::vec2 local) const;

    glm::vec3 topCenter_{0.0f};
    glm::vec2 halfSize_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace velmora
