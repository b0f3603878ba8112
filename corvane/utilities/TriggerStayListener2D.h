#pragma once

#include "corvane/utilities/TriggerStayListener.h"

namespace corvane {

// The 2-D-named relay; there is one physics world, so it is the same relay.
class TriggerStayListener2D : public TriggerStayListener {};

}  // namespace corvane
