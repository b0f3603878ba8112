#include "velmora/feedback/HitLabelPop.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/TextLabel.h"

namespace velmora {

float HitLabelPop::ScaleAt(float seconds) {
    if (seconds < 0.0f || seconds >= kSeconds)
        return 0.0f;
    // Overshoots a little as it pops, then holds.
    constexpr float kPop = 0.14f;
    if (seconds < kPop)
        return 1.15f * seconds / kPop;
    return seconds < 2.0f * kPop ? 1.15f - 0.15f * (seconds - kPop) / kPop : 1.0f;
}

float HitLabelPop::AlphaAt(float seconds) {
    if (seconds < 0.0f || seconds >= kSeconds)
        return 0.0f;
    const float fadeFrom = kSeconds - 0.4f;
    return seconds < fadeFrom ? 1.0f : (kSeconds - seconds) / 0.4f;
}

void HitLabelPop::Awake() {
    age = -1.0f;
    GetNode().SetActive(false);
}

void HitLabelPop::Show(const char* text, const glm::vec3& at) {
    at_ = at;
    age = 0.0f;
    if (label)
        label->text.assign(text);  // the room was made at load: no allocation here
    GetNode().SetPosition(at);
    GetNode().SetLocalScale(glm::vec3(ScaleAt(0.0f)));
    GetNode().SetActive(true);
}

void HitLabelPop::Update() {
    if (age < 0.0f)
        return;
    age += engine::Time::DeltaTime();
    if (age >= kSeconds) {
        age = -1.0f;
        GetNode().SetActive(false);
        return;
    }
    GetNode().SetPosition(at_ + glm::vec3(0.0f, kRise * std::min(1.0f, age / kSeconds), 0.0f));
    GetNode().SetLocalScale(glm::vec3(ScaleAt(age)));
    if (label)
        label->SetAlpha(AlphaAt(age));
}

}  // namespace velmora
