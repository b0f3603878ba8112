#pragma once

#include "corvane/ui/IUIElementAnimationsState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace velmora {

// Scales an element in when its screen opens and out when it hides. The scale designed
// in the scene is the one it grows back to; it is read the first time it is shown.
class UIElementStateAnimations : public engine::Component,
                                 public corvane::IUIElementAnimationsState {
  public:
    engine::Ref<engine::Node> elementTransform;  // unset: this component's node
    float duration = 0.3f;
    float showDelay = 0.0f;
    engine::Ease easeShow = engine::Ease::OutBack;
    engine::Ease easeHide = engine::Ease::InBack;

    void ShowElement() override;
    void HideElement() override;

    float InitScale() const { return initScale; }
    bool IsInit() const { return isInit; }

    void OnDestroy() override { scaleTween.Kill(); }

  private:
    engine::Node& Element();

    float initScale = 1.0f;
    bool isInit = false;
    engine::TweenHandle scaleTween;
};

}  // namespace velmora
