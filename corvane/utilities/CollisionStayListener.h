#pragma once

#include "corvane/utilities/ColliderEventRelay.h"
#include "engine/physics/Collision.h"

namespace corvane {

// Calls its subscribers, every physics step, with the record of each ongoing solid contact.
class CollisionStayListener : public ColliderEventRelay<const engine::Collision&> {
  public:
    void OnCollisionStay(const engine::Collision& collision) override { Raise(collision); }
};

}  // namespace corvane
