#include "velmora/course/trampolines/TrampolineVfxController.h"

#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "velmora/audio/GameSounds.h"

namespace velmora {

void TrampolineVfxController::RunHitVfx() {
    // A hit during a running punch must stop it and restore scale 1, or the new punch would start
    // from a distorted model.
    hitTween.Kill();
    if (modelTransform) {
        modelTransform->SetLocalScale(glm::vec3(1.0f));
        hitTween = engine::Tween::DoPunchScale(*modelTransform, {0.0f, 1.05f, 0.0f}, 0.2f, 8, 1.0f)
                       .SetEase(engine::Ease::Flash);
    }
    if (hitVfx)
        hitVfx->Play(true);
    GameSounds::PlayAt(GameSound::TrampolineBounce, GetNode().Position());
}

}  // namespace velmora
