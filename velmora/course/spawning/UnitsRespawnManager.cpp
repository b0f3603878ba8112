#include "velmora/course/spawning/UnitsRespawnManager.h"

#include <algorithm>
#include <cmath>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/KeptList.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/RequireConfigured.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/interfaces/IPlatformRespawnData.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

using corvane::PubSubManager;

namespace {
// With room for a crowded spot; made at load (Awake), so a respawn allocates nothing.
struct RespawnOverlap;
std::vector<engine::Collider*>& Scratch() {
    return engine::KeptList<RespawnOverlap, engine::Collider*>(64);
}
}  // namespace

void UnitsRespawnManager::Awake() {
    Scratch();
    Own(PubSubManager::Connect<RespawnUnitEvent>(this, &UnitsRespawnManager::RespawnUnit));
    engine::Node* search = testPlay ? gamePlayLocation : platformsContainer;
    engine::RequireConfigured(*this,
                              {{testPlay ? "gamePlayLocation" : "platformsContainer", search}});
    platformRespawnDataList.clear();
    if (search)
        platformRespawnDataList = search->GetComponentsInChildren<IPlatformRespawnData>();
    for (std::size_t i = 0; i < platformRespawnDataList.size(); ++i)
        platformRespawnDataList[i]->SetPlatformIndex(static_cast<int>(i));
}

void UnitsRespawnManager::RespawnUnit(RespawnUnitEvent data) {
    if (!data.UnitController || platformRespawnDataList.empty())
        return;
    // An index from outside the course would read past the list; the nearest end is
    // the sensible place to come back.
    const int last = static_cast<int>(platformRespawnDataList.size()) - 1;
    const int index =
        data.PlatformIndex < 0 ? 0 : (data.PlatformIndex > last ? last : data.PlatformIndex);
    IPlatformRespawnData* platform = platformRespawnDataList[static_cast<std::size_t>(index)];
    engine::Node& unit = data.UnitController->GetNode();
    unit.SetPosition(ClearSpot(unit, platform->RespawnPoint(), engine::Random::OnUnitSphere()));
    data.UnitController->Respawn();
}

glm::vec3 UnitsRespawnManager::ClearSpot(const engine::Node& unit, const glm::vec3& point,
                                         const glm::vec3& onSphere) {
    // A racer put inside a roof never lands on it, so nothing would wake it: a spot below
    // the point that is blocked is mirrored above it, and the point itself (which the
    // level checker keeps above its roof) is the last resort.
    const glm::vec3 drawn = point + kRespawnSpread * onSphere;
    if (!Blocked(unit, drawn))
        return drawn;
    const glm::vec3 above =
        point + kRespawnSpread * glm::vec3(onSphere.x, std::fabs(onSphere.y), onSphere.z);
    if (!Blocked(unit, above))
        return above;
    return point;
}

bool UnitsRespawnManager::Blocked(const engine::Node& unit, const glm::vec3& feet) {
    // The racer's upright capsule at that spot, sampled by spheres from feet to head.
    float radius = 0.35f, height = 1.5f;
    glm::vec3 center(0.0f, 0.75f, 0.0f);
    if (const auto* capsule = unit.GetComponent<engine::CapsuleCollider>()) {
        radius = capsule->Radius();
        height = std::max(capsule->Height(), 2.0f * radius);
        center = capsule->Center();
    }
    const engine::Rigidbody* self = unit.GetComponent<engine::Rigidbody>();
    const engine::LayerMask solid = engine::LayerMask::GetMask({"Ground", "Obstacle"});
    const float bottom = center.y - height * 0.5f + radius;
    const float top = center.y + height * 0.5f - radius;
    std::vector<engine::Collider*>& found = Scratch();
    for (const float y : {bottom, (bottom + top) * 0.5f, top}) {
        const glm::vec3 at = feet + glm::vec3(center.x, y, center.z);
        engine::Physics::OverlapSphere(at, radius, solid, found);
        for (const engine::Collider* c : found)
            if (!c->IsTrigger() && (!self || c->AttachedRigidbody() != self))
                return true;
    }
    return false;
}

}  // namespace velmora
