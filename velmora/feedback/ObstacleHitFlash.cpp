#include "velmora/feedback/ObstacleHitFlash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "velmora/course/obstacles/ObstacleCollisionDetectorBase.h"

namespace velmora {

namespace {
const engine::Color kRed = engine::Rgb(0xFF2A1A);
}

const char* ObstacleHitFlash::LabelFor(HitKind kind) {
    switch (kind) {
        case HitKind::Billboard:
            return "BILLBOARD!";
        case HitKind::Boxes:
            return "BOXES!";
        case HitKind::Vent:
            return "VENT!";
        case HitKind::Wall:
            break;
    }
    return "CRASH!";
}

float ObstacleHitFlash::PulseAt(float seconds) {
    if (seconds < 0.0f || seconds >= kSeconds)
        return 0.0f;
    const float share = seconds / kSeconds;
    const float wave = std::abs(std::sin(3.14159265f * static_cast<float>(kPulses) * share));
    // Later pulses weaker, so the flash dies away rather than stops.
    return wave * (1.0f - 0.6f * share);
}

void ObstacleHitFlash::Awake() {
    // Every surface is known at load: a flash later only writes colours.
    const auto renderers = GetNode().GetComponentsInChildren<engine::MeshRenderer>(true);
    surfaces.reserve(renderers.size());
    for (engine::MeshRenderer* r : renderers)
        surfaces.push_back({r, r->GetColor(), r->GetMaterial().emission});
}

void ObstacleHitFlash::OnDestroy() {
    surfaces.clear();
}

bool ObstacleHitFlash::BrokenBy(const UnitController* unit) const {
    return detector && unit && !detector->CanHit() && detector->UnitControllerHit() == unit;
}

void ObstacleHitFlash::Flash() {
    age = 0.0f;
    ++flashes;
}

void ObstacleHitFlash::Apply(float strength) {
    for (const Surface& s : surfaces) {
        engine::MeshRenderer* r = s.renderer.Get();
        if (!r)
            continue;
        engine::Material& m = r->GetMaterial();
        const float t = kTint * strength;
        // Alpha is left alone: whatever fades this obstacle keeps its say.
        m.color.r = s.color.r + (kRed.r - s.color.r) * t;
        m.color.g = s.color.g + (kRed.g - s.color.g) * t;
        m.color.b = s.color.b + (kRed.b - s.color.b) * t;
        m.emission.r = s.emission.r + kRed.r * 0.8f * strength;
        m.emission.g = s.emission.g + kRed.g * 0.8f * strength;
        m.emission.b = s.emission.b + kRed.b * 0.8f * strength;
    }
}

void ObstacleHitFlash::Update() {
    if (age < 0.0f)
        return;
    age += engine::Time::DeltaTime();
    if (age >= kSeconds) {
        age = -1.0f;
        Apply(0.0f);
        return;
    }
    Apply(PulseAt(age));
}

}  // namespace velmora
