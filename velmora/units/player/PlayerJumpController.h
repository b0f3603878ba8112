/*
 * Gives the player its own jump controller type, with the shared behaviour unchanged.
 */
#pragma once

#include "velmora/units/base/UnitJumpController.h"

namespace velmora {

class PlayerJumpController : public UnitJumpController {};

}  // namespace velmora
