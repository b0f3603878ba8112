#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Raises onClick when a touch that went down on it is lifted on it, while interactable.
// How a press looks is left to the game.
class Button : public Component, public PointerHandler {
  public:
    Event<> onClick;
    bool interactable = true;

    // Buttons are built with the scene; the handlers of screens first shown mid-race then
    // join a list that is already there.
    Button() { onClick.Reserve(kListenerRoom); }

    bool IsPressed() const { return pressed_; }
    // Clicks it as a touch would (tests, autoplay, keyboard shortcuts).
    void Click();

    void OnPointerDown(glm::vec2) override;
    void OnPointerUp(glm::vec2, bool inside) override;
    void OnPointerClick() override;
    void OnDisable() override { pressed_ = false; }

  private:
    static constexpr std::size_t kListenerRoom = 4;
    bool pressed_ = false;
};

}  // namespace engine
