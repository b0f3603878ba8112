/*
 * Gives bots their own jump controller type, with the shared behaviour unchanged.
 */
#pragma once

#include "velmora/units/base/UnitJumpController.h"

namespace velmora {

class EnemyJumpController : public UnitJumpController {};

}  // namespace velmora
