#pragma once

#include "engine/core/Component.h"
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

// A rooftop of the course. A racer that runs onto it takes it as the place to come back
// to after a fall.
class PlatformBase : public engine::Component, public IPlatformRespawnData {
  public:
    bool hasRespawnPoint = true;
    engine::Node* respawnObject = nullptr;
    engine::Node* respawnPoint = nullptr;
    corvane::TriggerEnterListener* triggerEnterListener = nullptr;

    int PlatformIndex() const override { return platformIndex_; }
    glm::vec3 RespawnPoint() const override;
    void SetPlatformIndex(int index) override { platformIndex_ = index; }
    PlatformType Type() const { return platformType; }

    void Awake() final { InitData(); }

  protected:
    explicit PlatformBase(PlatformType type) : platformType(type) {}
    virtual void InitData();

    PlatformType platformType;

  private:
    void OnPlatformTriggerEnter(engine::Collider& other);

    int platformIndex_ = 0;
};

}  // namespace velmora
