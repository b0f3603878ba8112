#pragma once

#include <glm/vec3.hpp>

#include "velmora/interfaces/TrampolineType.h"

namespace velmora {

// The read-only view of a trampoline that racers use when they touch or see one.
class ITrampolineData {
  public:
    virtual ~ITrampolineData() = default;

    virtual float UpliftModifier() const = 0;
    virtual float JumpForceMultiply() const = 0;
    virtual int BonusType() const = 0;  // the win multiplier
    // Launch velocity from unitPosition to the landing target (finish trampolines).
    virtual glm::vec3 GetJumpDirection(const glm::vec3& unitPosition) const = 0;
    virtual glm::vec3 HoopPosition() const = 0;
    virtual velmora::TrampolineType TrampolineType() const = 0;
};

}  // namespace velmora
