#include "velmora/ui/countdown/UITimerCountController.h"

#include "velmora/audio/GameSounds.h"

#include <string>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "velmora/events/GameLevelStartEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/events/UnitsPrepareForRunningEvent.h"
#include "velmora/managers/PlayLevelState.h"

namespace velmora {

using corvane::PubSubManager;
using engine::Ease;
using engine::Tween;

void UITimerCountController::Awake() {
    if (auto* button = clickButton.Get())
        Own(button->onClick.Connect(this, &UITimerCountController::StartTimerCount));
    ResetData();
    if (buttonTransform) {
        buttonTween.Kill();
        buttonTween = Tween::DoScale(*buttonTransform, 1.0f, 0.3f)
                          .SetEase(Ease::OutBack)
                          .SetDelay(0.2f)
                          .OnComplete([this] { canStartTimerCount = true; });
    } else {
        canStartTimerCount = true;
    }
}

void UITimerCountController::ResetData() {
    if (startTextTransform)
        startTextTransform->SetLocalScale(glm::vec3(0.5f));
    if (startText)
        startText->SetAlpha(0.0f);
    if (timerCountTransform)
        timerCountTransform->SetLocalScale(glm::vec3(0.0f));
    if (buttonTransform)
        buttonTransform->SetLocalScale(glm::vec3(0.0f));
    currentSec = 3;
    if (timerText)
        timerText->SetText(std::to_string(currentSec));
}

void UITimerCountController::StartTimerCount() {
    if (!PlayLevelState::CanPlayLevel() || !canStartTimerCount)
        return;
    // Cleared before anything is published, so a second click during the count cannot start
    // another one.
    canStartTimerCount = false;
    PlayLevelState::IsPlay();
    // The state changes before the events go out, so their listeners already see Game.
    corvane::GameStateManager::SetCurrentState(corvane::GameState::Game);
    PubSubManager::Publish(GameLevelStartEvent{});
    PubSubManager::Publish(UnitsPrepareForRunningEvent{});
    GameSounds::PlayMusic(GameMusic::Race);
    if (buttonTransform) {
        buttonTween.Kill();
        buttonTween =
            Tween::DoScale(*buttonTransform, 0.0f, 0.3f).SetEase(Ease::InBack).SetDelay(0.3f);
    }
    SetCount();
}

// Each number grows in (0.2 s), holds (0.2 s) and flashes out (0.5 s). The numbers left
// run as one timeline, so the steps add up to exactly 0.9 s each instead of losing the
// rest of a frame at every hand-over.
void UITimerCountController::SetCount() {
    if (timerText)
        timerText->SetText(std::to_string(currentSec));
    countTween.Kill();
    engine::Sequence count = Tween::NewSequence();
    // The loop variable only sets how many steps are built. The callbacks read currentSec when
    // they run, so the steps show 3, 2 and 1, and a full count lasts 3 x 0.9 = 2.7 s.
    for (int step = currentSec; step > 0; --step) {
        count.AppendCallback([this] {
            if (timerText)
                timerText->SetText(std::to_string(currentSec));
            GameSounds::Play(GameSound::CountdownBeep);
        });
        if (timerCountTransform) {
            count.Append(Tween::DoScale(*timerCountTransform, 1.0f, 0.2f).SetEase(Ease::OutBack));
            count.Append(Tween::DoScale(*timerCountTransform, 0.0f, 0.5f)
                             .SetEase(Ease::Flash)
                             .SetDelay(0.2f));
        } else {
            // Matches the 0.2 + 0.2 + 0.5 s of the animated branch, so the count takes as long
            // without the number's node.
            count.AppendInterval(0.9f);
        }
        count.AppendCallback([this] {
            currentSec -= 1;
            // Only the last step brings the value to 0, so the timer finishes once per count.
            if (currentSec <= 0)
                OnTimerDone();
        });
    }
    count.SetTarget(this);
    countTween = count;
}

void UITimerCountController::OnTimerDone() {
    GameSounds::Play(GameSound::CountdownGo);
    RunStartTextAnimations();
    PubSubManager::Publish(TimerCountDoneEvent{});
}

void UITimerCountController::RunStartTextAnimations() {
    if (startTextTransform) {
        tween.Kill();
        tween = Tween::DoScale(*startTextTransform, 1.0f, 0.3f)
                    .SetEase(Ease::OutBounce)
                    .OnComplete([this] { DeactivateStartTextAnimations(); });
    }
    if (startText) {
        startTextFadeTween.Kill();
        startTextFadeTween = engine::FadeTo(startText, 1.0f, 0.3f).SetEase(Ease::InOutQuad);
    }
}

void UITimerCountController::DeactivateStartTextAnimations() {
    if (startTextTransform) {
        tween.Kill();
        tween =
            Tween::DoScale(*startTextTransform, 0.0f, 0.2f).SetEase(Ease::InBack).SetDelay(0.5f);
    }
    if (startText) {
        // The fade-in runs as long as the bounce and may be a frame short of its end:
        // it lands before the fade-out takes over.
        startTextFadeTween.Kill(true);
        startTextFadeTween =
            engine::FadeTo(startText, 0.0f, 0.2f).SetEase(Ease::InQuad).SetDelay(0.4f);
    }
}

}  // namespace velmora
