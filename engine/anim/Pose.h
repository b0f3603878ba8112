#pragma once

#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// One part's offset from its rest pose. Position is in units of the figure's hip height.
struct PartPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// A whole figure's offsets, one per part of the clip's rig (Rig.h) in its order; a fixed
// array so posing never allocates. Default-constructed it is the rest pose.
struct Pose {
    static constexpr std::size_t kMaxParts = 12;
    std::array<PartPose, kMaxParts> parts{};

    PartPose& operator[](std::size_t part) { return parts[part]; }
    const PartPose& operator[](std::size_t part) const { return parts[part]; }

    // a at weight 0, b at weight 1; parts from count on stay at rest.
    static Pose Blend(const Pose& a, const Pose& b, float weight, std::size_t count = kMaxParts) {
        Pose out;
        for (std::size_t i = 0; i < count && i < kMaxParts; ++i) {
            out.parts[i].position = glm::mix(a.parts[i].position, b.parts[i].position, weight);
            out.parts[i].rotation = glm::slerp(a.parts[i].rotation, b.parts[i].rotation, weight);
            out.parts[i].scale = glm::mix(a.parts[i].scale, b.parts[i].scale, weight);
        }
        return out;
    }
};

}  // namespace engine
