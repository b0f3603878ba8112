#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace velmora {

// What the countdown is built with: its caption and number, and the start button it
// takes over.
struct UITimerCountRefs {
    engine::Required<engine::Node*> startTextTransform;
    engine::Required<engine::Text*> startText;
    engine::Required<engine::Node*> timerCountTransform;
    engine::Required<engine::Text*> timerText;
    engine::Required<engine::Node*> buttonTransform;
    engine::Required<engine::Ref<engine::Button>> clickButton;
};

// The start button and its 3-2-1 countdown. An accepted press puts the game into Game,
// announces the level start and the racers' prepare step, counts down over 2.7 s and
// then publishes TimerCountDoneEvent with the start caption.
class UITimerCountController : public engine::Component, public UITimerCountRefs {
  public:
    using Refs = UITimerCountRefs;
    explicit UITimerCountController(Refs refs) : Refs(std::move(refs)) {}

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
