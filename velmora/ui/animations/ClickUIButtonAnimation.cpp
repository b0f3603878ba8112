#include "velmora/ui/animations/ClickUIButtonAnimation.h"

#include "corvane/systems/vibration/VibrationManager.h"
#include "engine/core/Node.h"
#include "engine/core/RequireConfigured.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace velmora {

void ClickUIButtonAnimation::Awake() {
    buttonTransform = &GetNode();
    if (!button)
        button = GetNode().GetComponent<engine::Button>();
    engine::RequireConfigured(*this, {{"button", button}});
    if (auto* b = button.Get())
        Own(b->onClick.Connect(this, &ClickUIButtonAnimation::Click));
}

void ClickUIButtonAnimation::OnEnable() {
    canClick = true;
}

void ClickUIButtonAnimation::OnDestroy() {
    tweenScale.Kill();
}

void ClickUIButtonAnimation::Click() {
    if (!canClick)
        return;
    if (clickOnce)
        canClick = false;
    engine::Node* node = buttonTransform.Get();
    if (!node)
        return;
    // A quick second press cuts the running bounce short, so the scale returns to 1 first and each
    // bounce starts from the same size.
    tweenScale.Kill();
    node->SetLocalScale(glm::vec3(1.0f));
    // A direction of 1 gives a peak of 1.1, and -1 gives 0.9.
    const float pressed = 1.0f + static_cast<float>(scaleDirection) * kPressScale;
    tweenScale = engine::Tween::NewSequence();
    tweenScale.Append(engine::Tween::DoScale(*node, pressed, kPressSeconds))
        .Append(engine::Tween::DoScale(*node, 1.0f, kReleaseSeconds));
    tweenScale.SetTarget(node);
    corvane::VibrationManager::Vibrate(corvane::HapticTypes::LightImpact);
}

}  // namespace velmora
