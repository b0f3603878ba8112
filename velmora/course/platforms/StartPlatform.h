#pragma once

#include <vector>

#include "engine/tween/TweenHandle.h"
#include "velmora/course/platforms/PlatformBase.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

struct ShopPanelStateChangedEvent;

// Where the race lines up: hands out the (slightly scattered) spawn points, lights the
// start effect when the countdown ends and fades the shop backdrop in and out.
class StartPlatform : public PlatformBase {
  public:
    StartPlatform() : PlatformBase(PlatformType::Start) {}

    engine::Node* spawnPointsContainer = nullptr;
    engine::Node* vfxStart = nullptr;
    engine::MeshRenderer* skinBgMeshRenderer = nullptr;

    const std::vector<engine::Node*>& SpawnPoints() const { return spawnPoints; }
    float BackdropAlpha() const { return bgMaterialColorAlpha; }

    void Start() override;
    void OnDestroy() override;

  protected:
    void InitData() override;

  private:
    void TimerCountDone();
    void ShopPanelStateChanged(ShopPanelStateChangedEvent data);

    float bgMaterialColorAlpha = 1.0f;
    std::vector<engine::Node*> spawnPoints;
    engine::TweenHandle skinBgFadeTween;
};

}  // namespace velmora
