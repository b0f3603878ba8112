/*
 * Clicks from touches and from code pass one check, so a non-interactable or inactive button stays
 * silent.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (interactable && IsActiveAndEnabled())
        onClick.Invoke();
}

void Button::OnPointerDown(glm::vec2) {
    pressed_ = interactable;
}

void Button::OnPointerUp(glm::vec2, bool) {
    pressed_ = false;
}

void Button::OnPointerClick() {
    Click();
}

}  // namespace engine
