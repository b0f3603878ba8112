/*
 * A plain rooftop: PlatformBase's respawn behaviour with the Building type.
 */
#pragma once

#include "velmora/course/platforms/PlatformBase.h"

namespace velmora {

class BuildingPlatform : public PlatformBase {
  public:
    BuildingPlatform() : PlatformBase(PlatformType::Building) {}
};

}  // namespace velmora
