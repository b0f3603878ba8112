/*
 * Grows an element to its designed scale on show and shrinks it to zero on hide, with one tween
 * handle so that the newer call replaces the running one.
 */
#include "velmora/ui/animations/UIElementStateAnimations.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

namespace velmora {

engine::Node& UIElementStateAnimations::Element() {
    engine::Node* n = elementTransform.Get();
    return n ? *n : GetNode();
}

void UIElementStateAnimations::ShowElement() {
    engine::Node& element = Element();
    if (!isInit) {
        // Only x is read, so the designed scale is taken as uniform.
        initScale = element.LocalScale().x;
        isInit = true;
        element.SetLocalScale(glm::vec3(0.0f));
    }
    scaleTween.Kill();
    scaleTween =
        engine::Tween::DoScale(element, initScale, duration).SetEase(easeShow).SetDelay(showDelay);
}

void UIElementStateAnimations::HideElement() {
    scaleTween.Kill();
    scaleTween = engine::Tween::DoScale(Element(), 0.0f, duration).SetEase(easeHide);
}

}  // namespace velmora
