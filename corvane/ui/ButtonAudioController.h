#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace corvane {

// Plays a sound through the audio manager each time the button on its node is pressed.
class ButtonAudioController : public engine::Component {
  public:
    ButtonAudioController();

    engine::AudioClipPtr sfx;  // the click unless set otherwise

    void SetAudioClip(engine::AudioClipPtr clip) { sfx = std::move(clip); }

    void Awake() override;

  private:
    void OnButtonClick();

    engine::Ref<engine::Button> thisButton;
};

}  // namespace corvane
