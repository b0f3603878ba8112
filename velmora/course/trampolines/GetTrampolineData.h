#pragma once

#include "engine/core/Component.h"

namespace velmora {

class ITrampolineData;

// Sits on every collider a racer can touch or see on a trampoline, and on every other
// "Obstacle" collider; finds the trampoline above it, or nothing on a plain obstacle.
class GetTrampolineData : public engine::Component {
  public:
    void Awake() override;
    ITrampolineData* ObstacleTrampolineData() const { return obstacleTrampolineData; }

  private:
    ITrampolineData* obstacleTrampolineData = nullptr;
};

}  // namespace velmora
