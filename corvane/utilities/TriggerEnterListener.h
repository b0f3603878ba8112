#pragma once

#include "corvane/utilities/ColliderEventRelay.h"
#include "engine/physics/Collider.h"

namespace corvane {

// Calls its subscribers with each collider that enters this trigger volume.
class TriggerEnterListener : public ColliderEventRelay<engine::Collider&> {
  public:
    void OnTriggerEnter(engine::Collider& other) override { Raise(other); }
};

}  // namespace corvane
