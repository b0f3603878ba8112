#pragma once

#include <glm/vec3.hpp>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/core/Routine.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Node;
class Collider;
struct Collision;
}  // namespace engine

namespace velmora {

class ITrampolineData;
class UnitController;

// What a racer's sensors are built with: the ends of its rays and its legs.
struct UnitSensorsRefs {
    engine::Required<engine::Node*> forwardRayStartPoint;
    engine::Required<engine::Node*> forwardRayEndPoint;
    engine::Required<engine::Node*> downRayStartPoint;
    engine::Required<engine::Node*> downRayEndPoint;
    engine::Required<engine::Node*> legsTransform;
};

// The racer's eyes and skin: ray casts for ground ahead, walls, obstacles and the ground
// under the legs, and contact rules that turn touches into landings, crashes and jumps.
// It decides nothing itself; it calls the unit controller.
class UnitSensorsController : public engine::Component, public UnitSensorsRefs {
  public:
    using Refs = UnitSensorsRefs;
    explicit UnitSensorsController(Refs refs) : Refs(std::move(refs)) {}

    virtual void CloseSensor();
    virtual void StartSensor();
    virtual void StopSensor();

    bool CanCastRays() const { return canCastRays; }
    bool CanCastDownRay() const { return canCastDownRay; }
    bool CanCheckCollisions() const { return canCheckCollisions; }
    bool ForwardGroundRayResult() const { return forwardGroundRayResult; }
    bool ForwardObstacleRayResult() const { return forwardObstacleRayResult; }
    bool DownRayResult() const { return downRayResult; }
    bool LegsDownRayResult() const { return legsDownRayResult; }
    float ForwardRayMaxDistance() const { return forwardRayMaxDistance; }
    float DownRayMaxDistance() const { return downRayMaxDistance; }

    void Awake() final;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

  protected:
    virtual void InitData();
    virtual void UnitOnRespawn();
    virtual void ResetData();
    virtual void OnTriggerSimpleTrampoline();
    virtual void OnTriggerFinishTrampoline();

    engine::Routine UpdateSensor();
    void CastForwardGroundRay();
    void CastLegsDownGroundRay();
    void CastRays();

    glm::vec3 Ray1Direction() const;
    glm::vec3 Ray2Direction() const;
    static int RandomJumpVariant();

    float forwardRayMaxDistance = 0.0f;
    float downRayMaxDistance = 0.0f;
    bool forwardObstacleRayResult = false;
    bool forwardGroundRayResult = false;
    bool downRayResult = false;
    bool legsDownRayResult = false;
    bool canCastRays = false;
    bool canCastDownRay = true;
    bool canCheckCollisions = false;
    // Respawned and not yet back on the ground: a racer put down where it already touched
    // the ground sees no contact begin, so touching is enough.
    bool awaitingGround = false;
    engine::RaycastHit forwardRayHit;
    ITrampolineData* obstacleTrampolineData = nullptr;
    UnitController* unitController = nullptr;

    engine::LayerMask groundMask;
    engine::LayerMask obstacleMask;
};

}  // namespace velmora
