#include "corvane/ui/ButtonAudioController.h"

#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/audio/CorvaneAudioClips.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace corvane {

ButtonAudioController::ButtonAudioController() : sfx(CorvaneAudioClips::Click()) {}

void ButtonAudioController::Awake() {
    thisButton = GetNode().GetComponent<engine::Button>();
    if (auto* button = thisButton.Get())
        Own(button->onClick.Connect(this, &ButtonAudioController::OnButtonClick));
}

void ButtonAudioController::OnButtonClick() {
    AudioManager::PlaySfx(sfx, 1.0f);
}

}  // namespace corvane
