#include "velmora/units/player/PlayerSkinController.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/units/base/UnitAnimationsController.h"

namespace velmora {

void PlayerSkinController::InitData() {
    UnitSkinsController::InitData();
    animationsController = GetNode().GetComponent<UnitAnimationsController>();
    Own(SkinsManager::OnUnitSkinChanged().Connect(this, &PlayerSkinController::SetSkinData));
    SetSkinData(SkinsManager::GetPlayerSkinData());
}

void PlayerSkinController::OnDestroy() {
    scaleTween.Kill();
}

void PlayerSkinController::SetSkinData(UnitSkinData skinData) {
    if (modelTransform) {
        scaleTween.Kill();
        // A punch killed midway can leave the scale off 1, and the next would start from there.
        modelTransform->SetLocalScale(glm::vec3(1.0f));
        scaleTween = engine::Tween::DoPunchScale(*modelTransform, glm::vec3(0.05f), 0.3f, 10, 1.0f)
                         .SetEase(engine::Ease::OutQuad);
    }
    UnitSkinsController::SetSkinData(skinData);
    if (animationsController)
        animationsController->SetSkinChangedAnimation();
}

}  // namespace velmora
