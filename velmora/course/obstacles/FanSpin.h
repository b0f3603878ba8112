#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace velmora {

// An endless turn of a fan about its local up axis, one full turn per duration.
class FanSpin {
  public:
    static engine::TweenHandle Start(engine::Node& fan, float duration);
};

}  // namespace velmora
