#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"

namespace velmora {

class TrampolineController;

// What a finish trampoline's level settings are built with: the trampoline they go to.
struct TrampolineDataSetupRefs {
    engine::Required<TrampolineController*> trampolineController;
};

// The level's say over a finish trampoline: its multiplier and its hoop's height.
// Applied when the level is built, the way an editor would save them with the level.
class TrampolineDataSetup : public engine::Component, public TrampolineDataSetupRefs {
  public:
    using Refs = TrampolineDataSetupRefs;
    explicit TrampolineDataSetup(Refs refs) : Refs(std::move(refs)) {}

    int winMultiplier = 1;
    float hoopHeight = 3.0f;

    void Apply();
};

}  // namespace velmora
