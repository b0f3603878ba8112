#pragma once

#include "corvane/utilities/ColliderEventRelay.h"
#include "engine/physics/Collider.h"

namespace corvane {

// Calls its subscribers with each collider that leaves this trigger volume.
class TriggerExitListener : public ColliderEventRelay<engine::Collider&> {
  public:
    void OnTriggerExit(engine::Collider& other) override { Raise(other); }
};

}  // namespace corvane
