#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace velmora {

// The start button and its 3-2-1 countdown. An accepted press puts the game into Game,
// announces the level start and the racers' prepare step, counts down over 2.7 s and
// then publishes TimerCountDoneEvent with the start caption.
class UITimerCountController : public engine::Component {
  public:
    // Configured.
    engine::Node* startTextTransform = nullptr;
    engine::Text* startText = nullptr;
    engine::Node* timerCountTransform = nullptr;
    engine::Text* timerText = nullptr;
    engine::Node* buttonTransform = nullptr;
    engine::Ref<engine::Button> clickButton;

    void ResetData();
    void StartTimerCount();

    int CurrentSec() const { return currentSec; }
    bool CanStartTimerCount() const { return canStartTimerCount; }

    void Awake() override;

  private:
    void SetCount();
    void OnTimerDone();
    void RunStartTextAnimations();
    void DeactivateStartTextAnimations();

    int currentSec = 3;
    bool canStartTimerCount = false;
    engine::TweenHandle tween;  // the start caption's scale
    engine::TweenHandle startTextFadeTween;
    engine::TweenHandle buttonTween;
    engine::TweenHandle countTween;
};

}  // namespace velmora
