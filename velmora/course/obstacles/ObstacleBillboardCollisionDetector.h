#pragma once

#include "velmora/course/obstacles/ObstacleCollisionDetectorBase.h"

namespace velmora {

// A billboard on a rooftop: the first racer to run into it smashes it, and its pieces fly on the
// way the racer was heading.
class ObstacleBillboardCollisionDetector : public ObstacleCollisionDetectorBase {
  public:
    using ObstacleCollisionDetectorBase::ObstacleCollisionDetectorBase;

  protected:
    void OnHit(UnitController& unit) override;
};

}  // namespace velmora
