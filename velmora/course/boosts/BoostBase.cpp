#include "velmora/course/boosts/BoostBase.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/course/boosts/BoostAnimationsBase.h"
#include "velmora/units/base/UnitBoostsController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

void BoostBase::InitData() {
    boostAnimationsBase = GetNode().GetComponent<BoostAnimationsBase>();
    if (triggerEnterListener)
        Own(triggerEnterListener->Connect(this, &BoostBase::OnUnitEnter));
    canActivateBoost = true;
}

void BoostBase::OnUnitEnter(engine::Collider& other) {
    if (!other.GetNode().CompareTag(Tags::Unit))
        return;
    engine::Rigidbody* body = other.AttachedRigidbody();
    // Null when the collider has no rigidbody or its node no controller; the pad is still used up
    // then, so OnBoostActivate must check it.
    unitBoostsController = body ? body->GetNode().GetComponent<UnitBoostsController>() : nullptr;
    if (!canActivateBoost)
        return;
    canActivateBoost = false;
    if (boostAnimationsBase)
        boostAnimationsBase->RunActivationAnimations();
    OnBoostActivate();
}

}  // namespace velmora
