#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/gamestate/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"

namespace engine {
class Node;
}

namespace corvane {

class UIScreen;

struct UIManagerRefs {
    engine::Required<engine::Ref<engine::Node>> screensContainer;
    std::vector<engine::Ref<engine::Node>> turnedOffVibrationIcons = {};
    std::vector<engine::Ref<engine::Node>> turnedOffSoundIcons = {};
};

// The level scene's screen switcher: shows exactly the UIScreen bound to the current
// game state, keeps the vibration and sound "off" icons in step with their switches,
// and carries two debug keys (B restarts the level, M adds 50 coins).
//
// It is built with what it switches:
//
//   root.AddComponent<corvane::UIManager>(corvane::UIManager::Refs{
//       .screensContainer = screens,  // UIScreens below it, e.g. Menu, Game
//       .turnedOffVibrationIcons = {vibrationOffIcon}});
//
// Restarting belongs to the game, which sets RestartLevelAction() at launch.
class UIManager : public engine::Component, public UIManagerRefs {
  public:
    using Refs = UIManagerRefs;
    explicit UIManager(Refs refs) : Refs(std::move(refs)) {}

    static constexpr Coins kDebugMoney = 50;

    // What OnRestartButtonClick runs: the game reloads the current level without
    // changing the saved progress. Unset, the restart only logs a warning.
    static std::function<void()>& RestartLevelAction();
    static void ResetStaticState() { RestartLevelAction() = nullptr; }

    void Awake() override;

    void HandleGameStateChange(GameState gameState);
    void HandleVibrationStateChange();
    void HandleAudioStateChange();

    // For the switch buttons and the debug keys.
    void OnToggleVibrationButtonClick();
    void OnToggleSoundButtonClick();
    void OnRestartButtonClick();
    void AddMoney();

    UIScreen* CurrentScreen() const { return currentScreen.Get(); }
    UIScreen* ScreenFor(GameState state) const;

  private:
    std::map<GameState, engine::Ref<UIScreen>> screens;
    engine::Ref<UIScreen> currentScreen;
};

}  // namespace corvane
