#pragma once

#include "engine/core/Component.h"

namespace velmora {

class TrampolineController;

// The level's say over a finish trampoline: its multiplier and its hoop's height.
// Applied when the level is built, the way an editor would save them with the level.
class TrampolineDataSetup : public engine::Component {
  public:
    int winMultiplier = 1;
    float hoopHeight = 3.0f;
    TrampolineController* trampolineController = nullptr;

    void Apply();
};

}  // namespace velmora
