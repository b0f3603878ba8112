/*
 * Draws a random duration around a given one: 2.0 yields 1.6 to 2.4.
 */
#include "velmora/course/obstacles/ObstacleAnimationsBase.h"

#include "engine/core/Random.h"

namespace velmora {

float ObstacleAnimationsBase::GetRandomAnimationDuration(float d) const {
    return engine::Random::Range(0.8f * d, 1.2f * d);
}

}  // namespace velmora
