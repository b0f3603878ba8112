#include "velmora/course/trampolines/TrampolineController.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/core/RequireConfigured.h"
#include "velmora/course/finish/BasketballHoopAnimations.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/trampolines/TrampolineVfxController.h"
#include "velmora/course/trampolines/VelocityCalculator.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

void TrampolineController::InitData() {
    if (trampolineType == velmora::TrampolineType::Finish)
        engine::RequireConfigured(*this, {{"targetLanding", targetLanding},
                                          {"hoopPosition", hoopPosition},
                                          {"hoopTransform", hoopTransform},
                                          {"basketballHoopController", basketballHoopController}});
    vfxController = GetNode().GetComponent<TrampolineVfxController>();
    if (trampolineType == velmora::TrampolineType::Finish && targetLanding)
        endPosition = targetLanding->Position() + glm::vec3(0.0f, 1.0f, 0.0f) * pointsHeight;
    if (triggerEnterListener)
        Own(triggerEnterListener->Connect(this, &TrampolineController::OnUnitEnter));
}

glm::vec3 TrampolineController::GetJumpDirection(const glm::vec3& unitPosition) const {
    return VelocityCalculator::CalculateLaunchData(unitPosition, endPosition, trajectoryHeight)
        .InitialVelocity();
}

glm::vec3 TrampolineController::HoopPosition() const {
    return hoopPosition ? hoopPosition->Position() : GetNode().Position();
}

// Keeps the arc's apex 2 above the hoop height, so a height of 3 gives a trajectory of 5.
// SetCurrentHoopHeight must come first, as this reads the stored height. The hoop keeps its local
// z, while x returns to 0.
void TrampolineController::SetHoopTrajectory() {
    trajectoryHeight = currentHoopHeight + 2.0f;
    if (hoopTransform) {
        const float z = hoopTransform->LocalPosition().z;
        hoopTransform->SetLocalPosition({0.0f, currentHoopHeight, z});
    }
}

void TrampolineController::SetWinMultiplier(int value) {
    bonusType = value;
    if (basketballHoopController)
        basketballHoopController->SetWinMultiplier(value);
}

void TrampolineController::ActivateWinMultiplier() {
    if (!basketballHoopController)
        return;
    if (auto* animations =
            basketballHoopController->GetNode().GetComponent<BasketballHoopAnimations>())
        animations->StartAnimations();
}

void TrampolineController::HitTrampoline() {
    if (vfxController)
        vfxController->RunHitVfx();
}

void TrampolineController::OnUnitEnter(engine::Collider& other) {
    if (other.GetNode().CompareTag(Tags::Unit))
        HitTrampoline();
}

}  // namespace velmora
