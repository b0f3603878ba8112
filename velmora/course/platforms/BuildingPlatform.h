#pragma once

#include <utility>
#include "velmora/course/platforms/PlatformBase.h"

namespace velmora {

class BuildingPlatform : public PlatformBase {
  public:
    explicit BuildingPlatform(PlatformRefs refs)
        : PlatformBase(PlatformType::Building, std::move(refs)) {}
};

}  // namespace velmora
