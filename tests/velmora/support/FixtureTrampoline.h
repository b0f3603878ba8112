/*
 * Answers the ITrampolineData queries from plain public fields, so a test can set the numbers
 * before a racer lands and read back what the racer asked. Nothing is computed.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "velmora/interfaces/ITrampolineData.h"

namespace velmora::test {

// A trampoline as the racers see it, with fixed numbers and a fixed launch velocity.
class FixtureTrampoline : public engine::Component, public ITrampolineData {
  public:
    velmora::TrampolineType type = velmora::TrampolineType::Simple;
    float uplift = 2.0f;
    float force = 1.5f;
    int bonus = 3;
    glm::vec3 launch{0.0f, 8.0f, 6.0f};
    glm::vec3 hoop{0.0f, 6.0f, 20.0f};
    // Mutable because the const GetJumpDirection stores the last unit position it was given here;
    // the launch velocity does not depend on it.
    mutable glm::vec3 askedFrom{0.0f};

    float UpliftModifier() const override { return uplift; }
    float JumpForceMultiply() const override { return force; }
    int BonusType() const override { return bonus; }
    glm::vec3 GetJumpDirection(const glm::vec3& unitPosition) const override {
        askedFrom = unitPosition;
        return launch;
    }
    glm::vec3 HoopPosition() const override { return hoop; }
    velmora::TrampolineType TrampolineType() const override { return type; }
};

}  // namespace velmora::test
