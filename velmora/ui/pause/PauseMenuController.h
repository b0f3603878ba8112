#pragma once

#include <utility>
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Required.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace velmora {

// What the pause overlay is built with: its two panels, their buttons and the
// labels that show the sound and vibration settings.
struct PauseMenuRefs {
    engine::Required<engine::Ref<engine::Node>> pausePanel;
    engine::Required<engine::Ref<engine::Node>> quitPanel;
    engine::Required<engine::Ref<engine::Button>> resumeButton;
    engine::Required<engine::Ref<engine::Button>> restartButton;
    engine::Required<engine::Ref<engine::Button>> soundButton;
    engine::Required<engine::Ref<engine::Button>> vibrationButton;
    engine::Required<engine::Ref<engine::Button>> quitButton;
    engine::Required<engine::Ref<engine::Button>> confirmQuitButton;
    engine::Required<engine::Ref<engine::Button>> stayButton;
    engine::Required<engine::Ref<engine::Text>> soundText;
    engine::Required<engine::Ref<engine::Text>> vibrationText;
};

// Esc on a desktop: in a level it opens the pause panel and freezes the game (no time
// passes, game or real, until it is resumed); on the menu it asks before quitting. The
// panel resumes, restarts the level, switches sound and vibration (saved by their
// managers) and quits. Leaving the scene never leaves the game frozen. When the app goes to
// the background in a level (a phone's home button, a browser tab hidden), the game pauses
// the same way, and the player comes back to the panel, not to a race already running.
class PauseMenuController : public engine::Component, public PauseMenuRefs {
  public:
    using Refs = PauseMenuRefs;
    explicit PauseMenuController(Refs refs) : Refs(std::move(refs)) {}

    bool IsPaused() const { return paused_; }
    bool IsAskingToQuit() const { return askingToQuit_; }

    void OnEscape();
    void Pause();
    void Resume();
    void RestartLevel();
    void ToggleSound();
    void ToggleVibration();
    void AskToQuit();
    void Stay();
    void QuitGame();

    void Awake() override;
    void OnDestroy() override;

  private:
    void RefreshLabels();
    void OnApplicationPause(bool paused);
    void Show();

    bool paused_ = false;
    bool askingToQuit_ = false;
};

}  // namespace velmora
