#include "velmora/course/platforms/PlatformBase.h"

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

glm::vec3 PlatformBase::RespawnPoint() const {
    // Without a respawn node, racers return to the platform's own origin.
    return respawnPoint ? respawnPoint->Position() : GetNode().Position();
}

void PlatformBase::InitData() {
    if (triggerEnterListener)
        Own(triggerEnterListener->Connect(this, &PlatformBase::OnPlatformTriggerEnter));
}

void PlatformBase::OnPlatformTriggerEnter(engine::Collider& other) {
    if (!other.GetNode().CompareTag(Tags::Unit))
        return;
    // The newest entry wins, even when its index is lower than the stored one.
    if (auto* unit = other.GetNode().GetComponentInParent<UnitController>(true))
        unit->SetRespawnPlatformIndex(platformIndex_);
}

}  // namespace velmora
