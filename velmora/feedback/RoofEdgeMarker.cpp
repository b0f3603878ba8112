#include "velmora/feedback/RoofEdgeMarker.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace velmora {

float RoofEdgeMarker::AlphaAt(float seconds) {
    if (seconds < 0.0f || seconds >= kSeconds)
        return 0.0f;
    const float share = seconds / kSeconds;
    // Three blinks between half and full, then the last third fades to nothing.
    const float blink = 0.75f + 0.25f * std::cos(6.2831853f * 3.0f * share);
    const float fade = share < 0.66f ? 1.0f : (1.0f - share) / 0.34f;
    return blink * fade;
}

void RoofEdgeMarker::Awake() {
    age = -1.0f;
    GetNode().SetActive(false);
}

void RoofEdgeMarker::Show(const RoofExit& exit) {
    exit_ = exit;
    engine::Node& n = GetNode();
    const glm::vec3 at = exit.point - exit.outward * kInset + glm::vec3(0.0f, 0.1f, 0.0f);
    // The node's z points off the roof, so its x runs along the edge.
    const float yaw = glm::degrees(std::atan2(exit.outward.x, exit.outward.z));
    n.SetPositionAndRotation(at, engine::EulerToQuat({0.0f, yaw, 0.0f}));
    age = 0.0f;
    n.SetActive(true);
    SetAlpha(AlphaAt(0.0f));
}

void RoofEdgeMarker::SetAlpha(float a) {
    for (engine::MeshRenderer* r : {strip, ring})
        if (r) {
            r->SetAlpha(a);
            r->GetMaterial().emission = r->GetColor() * (0.2f + 0.3f * a);
        }
}

void RoofEdgeMarker::Update() {
    if (age < 0.0f)
        return;
    age += engine::Time::DeltaTime();
    if (age >= kSeconds) {
        age = -1.0f;
        SetAlpha(0.0f);
        GetNode().SetActive(false);
        return;
    }
    SetAlpha(AlphaAt(age));
    // A slow swell of the ring draws the eye to the spot.
    if (ring)
        ring->GetNode().SetLocalScale(glm::vec3(1.0f + 0.5f * age / kSeconds));
}

}  // namespace velmora
