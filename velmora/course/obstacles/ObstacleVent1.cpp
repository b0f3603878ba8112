/*
 * Starts each assigned fan with its own random duration, so the two drift apart, and kills both
 * endless tweens on destruction.
 */
#include "velmora/course/obstacles/ObstacleVent1.h"

#include "engine/core/Node.h"
#include "velmora/course/obstacles/FanSpin.h"

namespace velmora {

void ObstacleVent1::StartAnimations() {
    // The drawn value replaces the configured one.
    duration1 = GetRandomAnimationDuration(duration1);
    duration2 = GetRandomAnimationDuration(duration2);
    if (vent1Transform)
        vent1Tween = FanSpin::Start(*vent1Transform, duration1);
    if (vent2Transform)
        vent2Tween = FanSpin::Start(*vent2Transform, duration2);
}

void ObstacleVent1::OnDestroy() {
    vent1Tween.Kill();
    vent2Tween.Kill();
}

}  // namespace velmora
