#include "velmora/ui/steering/SteeringStick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/input/InputManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerInputController.h"

namespace velmora {

using corvane::InputManager;

glm::vec2 SteeringStick::KnobOffset(glm::vec2 joystick, float travel) {
    // The joystick is already limited; a longer value (a caller's) still stops at the edge.
    const float length = glm::length(joystick);
    if (length > InputManager::kJoystickMaxLength)
        joystick *= InputManager::kJoystickMaxLength / length;
    return joystick * (travel / InputManager::kJoystickMaxLength);
}

void SteeringStick::Awake() {
    for (engine::Image* image : stick->GetNode().GetComponentsInChildren<engine::Image>(true))
        images.emplace_back(image, image->Alpha());
    visibility = 0.0f;
    ApplyVisibility();
}

bool SteeringStick::PlayerReadsInput() {
    if (corvane::GameStateManager::CurrentState() != corvane::GameState::Game)
        return false;
    const PlayerController* player = PlayerController::Current();
    const PlayerInputController* input = player ? player->InputController() : nullptr;
    return input && input->CanUpdateInput();
}

// After every Update, so the input manager has read this frame's finger.
void SteeringStick::LateUpdate() {
    if (!engine::App::Presents() || !stick || !knob)
        return;
    const bool racing = PlayerReadsInput();
    const bool finger = InputManager::HasJoystickFinger() && engine::Input::TouchCount() > 0;
    const bool keys = !finger && InputManager::DriveKeyHeld();
    steering = racing && (finger || keys);
    if (steering) {
        engine::Canvas* canvas = stick->GetCanvas();
        if (finger && canvas)
            stick->SetAnchoredPosition(canvas->ScreenToCanvas(InputManager::JoystickAnchor()));
        else if (canvas)
            stick->SetAnchoredPosition(canvas->CanvasSize() * keyboardSpot);
        const glm::vec2 value = finger ? InputManager::GetJoystickInput()
                                       : glm::vec2(InputManager::KeyboardSteer(), 0.0f);
        knob->SetAnchoredPosition(KnobOffset(value, knobTravel));
    }
    const float dt = engine::Time::UnscaledDeltaTime();
    visibility = steering ? std::min(1.0f, visibility + dt / std::max(fadeInSeconds, 1e-3f))
                          : std::max(0.0f, visibility - dt / std::max(fadeOutSeconds, 1e-3f));
    // No fade over the results or a menu; and a frozen game passes no time, so a fade
    // would hang over the pause panel.
    const bool paused = engine::App::Current() && engine::App::Get().Paused();
    if (paused || corvane::GameStateManager::CurrentState() != corvane::GameState::Game)
        visibility = 0.0f;
    ApplyVisibility();
}

void SteeringStick::ApplyVisibility() {
    for (auto& [image, alpha] : images)
        image->SetAlpha(alpha * visibility);
}

}  // namespace velmora
