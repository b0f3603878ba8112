#pragma once

#include "corvane/utilities/CollisionExitListener.h"

namespace corvane {

// The 2-D-named relay; there is one physics world, so it is the same relay.
class CollisionExitListener2D : public CollisionExitListener {};

}  // namespace corvane
