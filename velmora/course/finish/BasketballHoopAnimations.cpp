#include "velmora/course/finish/BasketballHoopAnimations.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "velmora/course/finish/BasketballHoopController.h"

namespace velmora {

void BasketballHoopAnimations::Awake() {
    if (auto* hoop = GetNode().GetComponent<BasketballHoopController>())
        winMultiplyTextTransform = hoop->WinMultiplyTextTransform();
    if (winMultiplyTextTransform) {
        winMultiplyTextTransform->SetLocalScale(glm::vec3(0.0f));
        winMultiplyTextTransform->SetActive(false);
    }
}

void BasketballHoopAnimations::OnDestroy() {
    scaleTween.Kill();
    labelTween.Kill();
}

void BasketballHoopAnimations::StartAnimations() {
    if (!winMultiplyTextTransform)
        return;
    engine::Node* label = winMultiplyTextTransform;
    label->SetActive(true);
    labelTween.Kill();
    labelTween = engine::Tween::DoScale(*label, glm::vec3(1.0f), 0.5f)
                     .SetEase(engine::Ease::OutBack)
                     .OnComplete([this, label] {
                         // The pulse takes over the pop-up's handle, so one Kill stops whichever
                         // is running. It swings between 1 and 1.1, a second each way, until
                         // killed.
                         labelTween = engine::Tween::DoScale(*label, glm::vec3(1.1f), 1.0f)
                                          .SetEase(engine::Ease::InOutQuad)
                                          .SetLoops(-1, engine::LoopType::Yoyo);
                     });
}

void BasketballHoopAnimations::RunBallHitAnimations() {
    scaleTween.Kill();
    if (!modelTransform)
        return;
    // A punch cut short can leave the model stretched, so it goes back to its resting scale of
    // one; otherwise quick hits would build on each other.
    modelTransform->SetLocalScale(glm::vec3(1.0f));
    scaleTween = engine::Tween::DoPunchScale(*modelTransform, {0.0f, 1.25f, 0.0f}, 1.0f, 5, 1.0f)
                     .SetEase(engine::Ease::Flash);
}

}  // namespace velmora
