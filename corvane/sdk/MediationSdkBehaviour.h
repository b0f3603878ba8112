#pragma once

#include "engine/core/Component.h"

namespace corvane {

// Runs the ads mediation service's clock every frame, on real time.
class MediationSdkBehaviour : public engine::Component {
  public:
    void Update() override;
};

}  // namespace corvane
