#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class InputField;
class RectTransform;
}  // namespace engine

namespace velmora {

// What the menu's bottom panel is built with: the start button and the name field.
struct MainMenuBotRefs {
    engine::Required<engine::Ref<engine::Button>> startButton;
    engine::Required<engine::Ref<engine::InputField>> playerNameInputField;
};

// The main menu's bottom panel with the start button and the name field. It slides out
// of view while the shop is open and back when it closes; its controls are locked from
// the start of a hide until a show has finished. On a keyboard, Space or Enter press
// start.
class MainMenuBotPanel : public engine::Component, public MainMenuBotRefs {
  public:
    using Refs = MainMenuBotRefs;
    explicit MainMenuBotPanel(Refs refs) : Refs(std::move(refs)) {}

    void ShowPanel();
    void HidePanel();

    float HideYPosition() const { return hideYPosition; }

    void Awake() override;
    // Space or Enter press the start button, unless the name is being typed: the Enter
    // that ends typing only confirms the name.
    void Update() override;

  private:
    void SetInteractable(bool interactable);

    bool typingLastFrame = false;

    float hideYPosition = 0.0f;
    engine::TweenHandle movePositionTween;
    engine::RectTransform* rectTransform = nullptr;
};

}  // namespace velmora
