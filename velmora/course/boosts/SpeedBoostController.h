#pragma once

#include "velmora/course/boosts/BoostBase.h"

namespace velmora {

// A pad that gives its racer a short burst of speed.
class SpeedBoostController : public BoostBase {
  public:
    using BoostBase::BoostBase;

  protected:
    void OnBoostActivate() override;
};

}  // namespace velmora
