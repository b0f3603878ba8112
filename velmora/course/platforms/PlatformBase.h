#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "velmora/course/platforms/PlatformType.h"
#include "velmora/interfaces/IPlatformRespawnData.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine
namespace corvane {
class TriggerEnterListener;
}

namespace velmora {

// What a rooftop is built with: the trigger racers cross onto it and, optionally, the point
// they come back at (the rooftop's own position without it) and its marker.
struct PlatformRefs {
    engine::Required<corvane::TriggerEnterListener*> triggerEnterListener;
    engine::Node* respawnPoint = nullptr;
    engine::Node* respawnObject = nullptr;
};

// A rooftop of the course. A racer that runs onto it takes it as the place to come back
// to after a fall.
class PlatformBase : public engine::Component, public IPlatformRespawnData, public PlatformRefs {
  public:
    bool hasRespawnPoint = true;

    int PlatformIndex() const override { return platformIndex_; }
    glm::vec3 RespawnPoint() const override;
    void SetPlatformIndex(int index) override { platformIndex_ = index; }
    PlatformType Type() const { return platformType; }

    void Awake() final { InitData(); }

  protected:
    PlatformBase(PlatformType type, PlatformRefs refs)
        : PlatformRefs(std::move(refs)), platformType(type) {}
    virtual void InitData();

    PlatformType platformType;

  private:
    void OnPlatformTriggerEnter(engine::Collider& other);

    int platformIndex_ = 0;
};

}  // namespace velmora
