/*
 * Slides a bottom panel in and out by tweening its anchored y, and locks its start button and name
 * field while it is away. Awake finds the RectTransform and measures the hidden position.
 * ShowPanel and HidePanel then share one tween handle, so the later call takes over from the
 * earlier.
 */
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"

#include "engine/core/Node.h"
#include "engine/core/RequireConfigured.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

using engine::Ease;
using engine::Tween;

void MainMenuBotPanel::Awake() {
    engine::RequireConfigured(
        *this, {{"startButton", startButton}, {"playerNameInputField", playerNameInputField}});
    rectTransform = GetNode().GetComponent<engine::RectTransform>();
    if (!rectTransform)
        rectTransform = GetNode().AddComponent<engine::RectTransform>();
    // A panel 300 high hides at y -300. The size is read once here, so a later resize does not
    // move the hidden position.
    hideYPosition = -rectTransform->Size().y;
}

void MainMenuBotPanel::SetInteractable(bool interactable) {
    if (auto* button = startButton.Get())
        button->interactable = interactable;
    if (auto* field = playerNameInputField.Get())
        field->interactable = interactable;
}

// The slide waits half a second, the time ShopPanelController gives its own panel to move down,
// and the controls unlock when it ends.
void MainMenuBotPanel::ShowPanel() {
    if (!rectTransform)
        return;
    movePositionTween.Kill();
    engine::RectTransform* rect = rectTransform;
    movePositionTween = Tween::To([rect] { return rect->AnchoredPosition().y; },
                                  [rect](float y) {
                                      rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                                  },
                                  0.0f, 0.3f)
                            .SetTarget(rect)
                            .SetEase(Ease::OutBack)
                            .SetDelay(0.5f)
                            .OnComplete([this] { SetInteractable(true); });
}

void MainMenuBotPanel::HidePanel() {
    // Locking comes before the slide, so input stops at once although the panel takes 0.3 s to
    // leave.
    SetInteractable(false);
    if (!rectTransform)
        return;
    movePositionTween.Kill();
    engine::RectTransform* rect = rectTransform;
    movePositionTween = Tween::To([rect] { return rect->AnchoredPosition().y; },
                                  [rect](float y) {
                                      rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                                  },
                                  hideYPosition, 0.3f)
                            .SetTarget(rect)
                            .SetEase(Ease::Flash);
}

}  // namespace velmora
