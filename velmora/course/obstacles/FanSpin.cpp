/*
 * Builds an endless tween that adds one full turn about y on each loop. The loop has no end of its
 * own, so callers keep the returned handle to kill it.
 */
#include "velmora/course/obstacles/FanSpin.h"

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

namespace velmora {

engine::TweenHandle FanSpin::Start(engine::Node& fan, float duration) {
    // Blades without colliders: only ever seen.
    if (!engine::App::Presents())
        return {};
    const glm::vec3 start = fan.LocalEulerAngles();
    // A full turn ends in the orientation it began with, so FastBeyond360 is needed for any motion
    // to show.
    return engine::Tween::DoLocalRotate(fan, start + glm::vec3(0.0f, 360.0f, 0.0f), duration,
                                        engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

}  // namespace velmora
