#pragma once

#include "corvane/utilities/ColliderEventRelay.h"
#include "engine/physics/Collision.h"

namespace corvane {

// Calls its subscribers with the contact record when a solid contact with this collider begins.
class CollisionEnterListener : public ColliderEventRelay<const engine::Collision&> {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override { Raise(collision); }
};

}  // namespace corvane
