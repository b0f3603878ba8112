#pragma once

#include "corvane/utilities/TriggerExitListener.h"

namespace corvane {

// The 2-D-named relay; there is one physics world, so it is the same relay.
class TriggerExitListener2D : public TriggerExitListener {};

}  // namespace corvane
