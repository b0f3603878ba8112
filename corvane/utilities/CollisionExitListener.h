#pragma once

#include "corvane/utilities/ColliderEventRelay.h"
#include "engine/physics/Collision.h"

namespace corvane {

// Calls its subscribers with the contact record when a solid contact with this collider ends.
class CollisionExitListener : public ColliderEventRelay<const engine::Collision&> {
  public:
    void OnCollisionExit(const engine::Collision& collision) override { Raise(collision); }
};

}  // namespace corvane
