/*
 * Resolves a collision's node through the other collider, which must not be null.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"

namespace engine {

Node& Collision::GetNode() const {
    return collider->GetNode();
}

}  // namespace engine
