#include "velmora/course/platforms/StartPlatform.h"

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "velmora/events/SetUnitsSpawnPointsEvent.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/standings/UIDistanceTraveledController.h"

namespace velmora {

using corvane::PubSubManager;

void StartPlatform::InitData() {
    PlatformBase::InitData();
    Own(PubSubManager::Connect<TimerCountDoneEvent>(this, &StartPlatform::TimerCountDone));
    Own(PubSubManager::Connect<ShopPanelStateChangedEvent>(this,
                                                           &StartPlatform::ShopPanelStateChanged));
    UIDistanceTraveledController::StartPlatformPosition = GetNode().Position();

    spawnPoints.clear();
    if (spawnPointsContainer)
        for (std::size_t i = 0; i < spawnPointsContainer->ChildCount(); ++i)
            spawnPoints.push_back(spawnPointsContainer->Child(i));

    if (skinBgMeshRenderer) {
        engine::Color c = skinBgMeshRenderer->GetColor();
        bgMaterialColorAlpha = c.a;
        c.a = 0.0f;
        skinBgMeshRenderer->SetColor(c);
        skinBgMeshRenderer->GetNode().SetActive(false);
    }

    // Nobody starts exactly on a painted spot: up to one unit off, in the container's plane.
    for (engine::Node* point : spawnPoints) {
        const glm::vec2 c = engine::Random::InsideUnitCircle();
        const glm::vec3 p = point->LocalPosition();
        point->SetLocalPosition({p.x + c.x, p.y, p.z + c.y});
    }
}

void StartPlatform::Start() {
    // Sent from Start, after InitData has scattered the points, so listeners that registered in
    // Awake receive the final positions.
    PubSubManager::Publish(SetUnitsSpawnPointsEvent{spawnPoints});
}

void StartPlatform::OnDestroy() {
    skinBgFadeTween.Kill();
}

void StartPlatform::TimerCountDone() {
    if (vfxStart)
        vfxStart->SetActive(true);
}

void StartPlatform::ShopPanelStateChanged(ShopPanelStateChangedEvent data) {
    // Stops a fade still under way. Otherwise a closing fade could go on pulling the alpha down
    // and hide the backdrop after the shop was opened again.
    skinBgFadeTween.Kill();
    if (!skinBgMeshRenderer)
        return;
    engine::MeshRenderer* renderer = skinBgMeshRenderer;
    auto getter = [renderer] { return renderer->Alpha(); };
    auto setter = [renderer](float a) { renderer->SetAlpha(a); };
    if (data.IsOpen) {
        // InitData and each finished closing fade leave the node inactive, so it must be switched
        // on for the fade to be seen.
        renderer->GetNode().SetActive(true);
        skinBgFadeTween = engine::Tween::To(getter, setter, bgMaterialColorAlpha, 1.0f)
                              .SetEase(engine::Ease::OutQuad)
                              .SetTarget(renderer);
    } else {
        // The node is hidden only once the alpha has reached zero, so the backdrop does not vanish
        // mid-fade.
        skinBgFadeTween = engine::Tween::To(getter, setter, 0.0f, 0.5f)
                              .SetEase(engine::Ease::OutQuad)
                              .SetTarget(renderer)
                              .OnComplete([renderer] { renderer->GetNode().SetActive(false); });
    }
}

}  // namespace velmora
