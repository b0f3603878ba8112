#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace velmora {

// A press bounce and a light haptic tap on a button; with clickOnce only the first press
// after the component was enabled. The button's own handlers run either way. (The click
// sound is ButtonAudioController's, on the same button.)
class ClickUIButtonAnimation : public engine::Component {
  public:
    static constexpr float kPressScale = 0.1f;
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kReleaseSeconds = 0.05f;

    int scaleDirection = 1;              // +1 grows on a press, -1 shrinks
    engine::Ref<engine::Button> button;  // unset: the button on this node
    bool clickOnce = false;

    bool CanClick() const { return canClick; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Click();

  private:
    bool canClick = true;
    engine::Ref<engine::Node> buttonTransform;
    engine::Sequence tweenScale;
};

}  // namespace velmora
