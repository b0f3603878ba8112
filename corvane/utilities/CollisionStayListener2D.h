#pragma once

#include "corvane/utilities/CollisionStayListener.h"

namespace corvane {

// The 2-D-named relay; there is one physics world, so it is the same relay.
class CollisionStayListener2D : public CollisionStayListener {};

}  // namespace corvane
