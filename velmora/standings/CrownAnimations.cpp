#include "velmora/standings/CrownAnimations.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

namespace velmora {

void CrownAnimations::Awake() {
    if (modelTransform)
        modelTransform->SetLocalPosition(glm::vec3(0.0f));
}

void CrownAnimations::OnEnable() {
    if (!modelTransform)
        return;
    // The old tweens must stop first, or they would keep writing to the same node and fight the
    // new ones.
    rotationTween.Kill();
    moveTween.Kill();
    modelTransform->SetEulerAngles(glm::vec3(0.0f));
    modelTransform->SetLocalPosition(glm::vec3(0.0f));
    // Relative and incremental together make each loop add its 180 degrees to the last: 180, 360,
    // 540, with no snap back.
    rotationTween = engine::Tween::DoLocalRotate(*modelTransform, glm::vec3(0.0f, 180.0f, 0.0f),
                                                 2.0f, engine::RotateMode::FastBeyond360)
                        .SetRelative()
                        .SetEase(engine::Ease::OutQuad)
                        .SetLoops(-1, engine::LoopType::Incremental);
    // Yoyo runs the height from 0 to 0.2 and back, one second for the round trip.
    moveTween = engine::Tween::DoLocalMoveY(*modelTransform, 0.2f, 0.5f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace velmora
