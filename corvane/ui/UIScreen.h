#pragma once

#include <vector>

#include "corvane/systems/gamestate/GameState.h"
#include "corvane/ui/IUIElementAnimationsState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace corvane {

// A full-screen UI screen bound to one game state. Opening and hiding it asks every
// animated element below it (inactive ones included) to show or hide; the screen
// object itself stays active once opened.
class UIScreen : public engine::Component {
  public:
    GameState state = GameState::None;
    GameState State() const { return state; }

    void Awake() override;
    // Finds the animated elements below the screen. Awake does it again, at first show;
    // the UI manager runs it once at load so that one reuses the room made then.
    void CollectElements();
    void OpenScreen();
    void HideScreen();

    std::size_t ElementCount() const { return elementAnimationsStatesArray.size(); }

  private:
    struct Element {
        engine::Ref<engine::Component> owner;  // reads absent once destroyed
        IUIElementAnimationsState* animations = nullptr;
    };
    std::vector<Element> elementAnimationsStatesArray;
};

}  // namespace corvane
