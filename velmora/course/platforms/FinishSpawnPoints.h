#pragma once

#include "engine/core/Component.h"

namespace velmora {

// Marks a spot on the finish platform where a bot that has scored stands.
class FinishSpawnPoints : public engine::Component {};

}  // namespace velmora
