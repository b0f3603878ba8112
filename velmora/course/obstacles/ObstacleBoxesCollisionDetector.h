#pragma once

#include "velmora/course/obstacles/ObstacleCollisionDetectorBase.h"

namespace velmora {

// A stack of boxes: the first racer to run into it scatters the boxes, is slowed for a moment, and
// the stack's jump volume goes.
class ObstacleBoxesCollisionDetector : public ObstacleCollisionDetectorBase {
  public:
    engine::Node* jumpColliderGameObject = nullptr;

    void Awake() override;

  protected:
    void OnHit(UnitController& unit) override;
};

}  // namespace velmora
