#include "velmora/course/boosts/SpeedBoostAnimationsController.h"

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

namespace velmora {

void SpeedBoostAnimationsController::RunIdleAnimations() {
    // The model's bob and turn are only seen (the pad's trigger is not on it).
    if (!engine::App::Presents())
        return;
    moveTween = engine::Tween::DoLocalMoveY(*modelTransform, 0.5f, 1.0f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
    const glm::vec3 start = modelTransform->LocalEulerAngles();
    rotationTween =
        engine::Tween::DoLocalRotate(*modelTransform, start + glm::vec3(0.0f, -180.0f, 0.0f), 1.0f,
                                     engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
}

void SpeedBoostAnimationsController::RunActivationAnimations() {
    moveTween.Kill();
    rotationTween.Kill();
    if (!modelTransform)
        return;
    // There is no Presents check here, since deactivating the pad is more than a visual effect.
    engine::Node* pad = &GetNode();
    scaleTween = engine::Tween::DoScale(*modelTransform, glm::vec3(0.0f), 0.2f)
                     .SetEase(engine::Ease::InBack)
                     .OnComplete([pad] { pad->SetActive(false); });
}

void SpeedBoostAnimationsController::OnDestroy() {
    moveTween.Kill();
    rotationTween.Kill();
    scaleTween.Kill();
}

}  // namespace velmora
