#pragma once

#include <utility>
#include <vector>

#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"
#include "velmora/course/platforms/PlatformBase.h"

namespace engine {
class MeshRenderer;
}

namespace velmora {

struct ShopPanelStateChangedEvent;

// What the start rooftop is built with besides a rooftop's references: the spawn points, the
// start effect and the shop backdrop.
struct StartPlatformRefs {
    engine::Required<engine::Node*> spawnPointsContainer;
    engine::Required<engine::Node*> vfxStart;
    engine::Required<engine::MeshRenderer*> skinBgMeshRenderer;
};

// Where the race lines up: hands out the (slightly scattered) spawn points, lights the
// start effect when the countdown ends and fades the shop backdrop in and out.
class StartPlatform : public PlatformBase, public StartPlatformRefs {
  public:
    using Refs = StartPlatformRefs;
    StartPlatform(PlatformRefs platform, Refs refs)
        : PlatformBase(PlatformType::Start, std::move(platform)), Refs(std::move(refs)) {}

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
