#pragma once

#include "corvane/utilities/ColliderEventRelay.h"
#include "engine/physics/Collider.h"

namespace corvane {

// Calls its subscribers, every physics step, with each collider inside this trigger volume.
class TriggerStayListener : public ColliderEventRelay<engine::Collider&> {
  public:
    void OnTriggerStay(engine::Collider& other) override { Raise(other); }
};

}  // namespace corvane
