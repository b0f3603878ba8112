#include "velmora/feedback/FallFeedbackManager.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "velmora/course/obstacles/ObstacleAnimationsBase.h"
#include "velmora/course/obstacles/ObstacleBillboardCollisionDetector.h"
#include "velmora/course/obstacles/ObstacleBoxesCollisionDetector.h"
#include "velmora/course/platforms/PlatformBase.h"
#include "velmora/feedback/HitLabelPop.h"
#include "velmora/feedback/ObstacleHitFlash.h"
#include "velmora/feedback/RoofEdgeMarker.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

namespace {
engine::Ref<FallFeedbackManager>& CurrentRef() {
    static engine::Ref<FallFeedbackManager> current;
    return current;
}

ObstacleHitFlash* FlashOn(engine::Node& n, HitKind kind) {
    auto* flash = n.GetComponent<ObstacleHitFlash>();
    if (!flash) {
        flash = n.AddComponent<ObstacleHitFlash>();
        flash->kind = kind;
    }
    return flash;
}
}  // namespace

FallFeedbackManager* FallFeedbackManager::Current() {
    return CurrentRef().Get();
}

void FallFeedbackManager::Awake() {
    CurrentRef() = this;
}

void FallFeedbackManager::OnDestroy() {
    if (CurrentRef().Get() == this)
        CurrentRef().Reset();
}

void FallFeedbackManager::AddRoofOf(engine::Node& platform) {
    // The roof is the top of the platform's widest solid "Ground" box: its building.
    engine::BoxCollider* best = nullptr;
    float bestArea = 0.0f;
    for (engine::BoxCollider* box : platform.GetComponentsInChildren<engine::BoxCollider>(true)) {
        if (box->IsTrigger() || !box->GetNode().CompareTag(Tags::Ground))
            continue;
        const glm::vec3 s = box->Size() * box->GetNode().LossyScale();
        if (s.x * s.z > bestArea) {
            bestArea = s.x * s.z;
            best = box;
        }
    }
    if (!best)
        return;
    const engine::Node& n = best->GetNode();
    const glm::vec3 size = best->Size() * n.LossyScale();
    const glm::vec3 top = best->WorldCenter() + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    roofs.emplace_back(top, glm::vec2(size.x, size.z) * 0.5f, n.Rotation());
    FlashOn(best->GetNode(), HitKind::Wall);
}

void FallFeedbackManager::FindCourse() {
    if (found)
        return;
    found = true;
    const engine::Scene* scene = GetNode().GetScene();
    if (!scene)
        return;
    for (PlatformBase* platform : scene->FindComponents<PlatformBase>(true))
        AddRoofOf(platform->GetNode());
    for (auto* b : scene->FindComponents<ObstacleBillboardCollisionDetector>(true))
        FlashOn(b->GetNode(), HitKind::Billboard)->detector = b;
    for (auto* b : scene->FindComponents<ObstacleBoxesCollisionDetector>(true))
        FlashOn(b->GetNode(), HitKind::Boxes)->detector = b;
    for (auto* v : scene->FindComponents<ObstacleAnimationsBase>(true))
        FlashOn(v->GetNode(), HitKind::Vent);
}

int FallFeedbackManager::RoofAt(const glm::vec3& p, int hint) const {
    if (hint >= 0 && hint < RoofCount() && roofs[static_cast<std::size_t>(hint)].Holds(p))
        return hint;
    for (int i = 0; i < RoofCount(); ++i)
        if (roofs[static_cast<std::size_t>(i)].Holds(p))
            return i;
    return -1;
}

template <class T>
T* FallFeedbackManager::Oldest(const std::vector<T*>& pool) const {
    T* oldest = nullptr;
    for (T* item : pool) {
        if (!item)
            continue;
        if (!item->IsShowing())
            return item;
        if (!oldest || item->Age() > oldest->Age())
            oldest = item;
    }
    return oldest;
}

RoofEdgeMarker* FallFeedbackManager::ShowEdge(const RoofExit& exit) {
    RoofEdgeMarker* marker = Oldest(markers);
    if (marker)
        marker->Show(exit);
    return marker;
}

HitLabelPop* FallFeedbackManager::PopLabel(const char* text, const glm::vec3& at) {
    HitLabelPop* label = Oldest(labels);
    if (label)
        label->Show(text, at);
    return label;
}

bool FallFeedbackManager::OnScreen(const glm::vec3& p) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return true;
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    const float w = static_cast<float>(engine::Input::ScreenWidth());
    const float h = static_cast<float>(engine::Input::ScreenHeight());
    return s.z > 0.0f && s.x >= 0.0f && s.x <= w && s.y >= 0.0f && s.y <= h;
}

}  // namespace velmora
