#pragma once

#include "corvane/utilities/CollisionEnterListener.h"

namespace corvane {

// The 2-D-named relay; there is one physics world, so it is the same relay.
class CollisionEnterListener2D : public CollisionEnterListener {};

}  // namespace corvane
