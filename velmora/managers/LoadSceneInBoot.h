#pragma once

#include "engine/core/Component.h"

namespace velmora {

// The boot scene's only component: on its first frame it loads the saved level.
class LoadSceneInBoot : public engine::Component {
  public:
    void Start() override;
};

}  // namespace velmora
