#pragma once

#include "corvane/utilities/TriggerEnterListener.h"

namespace corvane {

// The 2-D-named relay; there is one physics world, so it is the same relay.
class TriggerEnterListener2D : public TriggerEnterListener {};

}  // namespace corvane
