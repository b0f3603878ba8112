/*
 * Starts one optional fan at a randomly varied duration and keeps its handle for OnDestroy to
 * kill.
 */
#include "velmora/course/obstacles/ObstacleVent2.h"

#include "engine/core/Node.h"
#include "velmora/course/obstacles/FanSpin.h"

namespace velmora {

void ObstacleVent2::StartAnimations() {
    duration1 = GetRandomAnimationDuration(duration1);
    if (vent1Transform)
        vent1Tween = FanSpin::Start(*vent1Transform, duration1);
}

}  // namespace velmora
