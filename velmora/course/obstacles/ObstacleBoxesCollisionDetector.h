#pragma once

#include <utility>
#include "engine/core/Required.h"
#include "velmora/course/obstacles/ObstacleCollisionDetectorBase.h"

namespace velmora {

// What a box stack's detector is built with besides an obstacle's references: the jump
// volume over the stack, which goes once it is hit.
struct ObstacleBoxesDetectorRefs {
    engine::Required<engine::Node*> jumpColliderGameObject;
};

// A stack of boxes: the first racer to run into it scatters the boxes, is slowed for a moment, and
// the stack's jump volume goes.
class ObstacleBoxesCollisionDetector : public ObstacleCollisionDetectorBase,
                                       public ObstacleBoxesDetectorRefs {
  public:
    using Refs = ObstacleBoxesDetectorRefs;
    ObstacleBoxesCollisionDetector(ObstacleRefs obstacle, Refs refs)
        : ObstacleCollisionDetectorBase(std::move(obstacle)), Refs(std::move(refs)) {}

  protected:
    void OnHit(UnitController& unit) override;
};

}  // namespace velmora
