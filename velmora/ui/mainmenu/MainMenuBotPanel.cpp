#include "velmora/ui/mainmenu/MainMenuBotPanel.h"

#include "corvane/systems/gamestate/GameStateManager.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

using engine::Ease;
using engine::Tween;

void MainMenuBotPanel::Awake() {
    rectTransform = GetNode().GetComponent<engine::RectTransform>();
    if (!rectTransform)
        rectTransform = GetNode().AddComponent<engine::RectTransform>();
    hideYPosition = -rectTransform->Size().y;
}

void MainMenuBotPanel::Update() {
    using engine::Input;
    using engine::KeyCode;
    const engine::InputField* field = playerNameInputField.Get();
    const bool typing = field && field->IsFocused();
    // The field may have taken this frame's Enter and ended its edit before this runs.
    const bool typedUntilNow = typingLastFrame;
    typingLastFrame = typing;
    if (typing || typedUntilNow)
        return;
    if (!Input::GetKeyDown(KeyCode::Space) && !Input::GetKeyDown(KeyCode::Return) &&
        !Input::GetKeyDown(KeyCode::KeypadEnter))
        return;
    if (corvane::GameStateManager::CurrentState() != corvane::GameState::Menu)
        return;
    // Locked with the panel while the shop is open or the panel slides.
    if (engine::Button* button = startButton.Get())
        button->Click();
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
