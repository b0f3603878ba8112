#include "velmora/ui/hints/HoldToRunHint.h"

#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerInputController.h"

namespace velmora {

using corvane::InputManager;
using corvane::PubSubManager;

namespace {
// A finger anywhere, a drive key or a steering key.
bool AnyInput() {
    return engine::Input::TouchCount() > 0 || InputManager::IsTouching() ||
           InputManager::KeyboardSteer() != 0.0f;
}
}  // namespace

void HoldToRunHint::Awake() {
    Own(PubSubManager::Connect<TimerCountDoneEvent>(this, &HoldToRunHint::OnRaceStarted));
    Own(PubSubManager::Connect<ShopPanelStateChangedEvent>(this, &HoldToRunHint::OnShop));
    done = corvane::SaveManager::Load(kSaveKey, false);
    if (done) {
        GetNode().SetLocalScale(glm::vec3(0.0f));
        return;
    }
    GetNode().SetLocalScale(glm::vec3(1.0f));
    StartPulse();
}

void HoldToRunHint::OnDestroy() {
    pulse.Kill();
}

void HoldToRunHint::StartPulse() {
    pulse.Kill();
    pulse = engine::Tween::DoScale(GetNode(), 1.08f, 0.6f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetTarget(this);
}

// The shop's panel covers the course, and the hint would sit over its tiles; it comes back
// when the shop closes, if it has not been done with meanwhile.
void HoldToRunHint::OnShop(ShopPanelStateChangedEvent data) {
    shopOpen = data.IsOpen;
    if (done)
        return;
    pulse.Kill();
    if (shopOpen) {
        pulse = engine::Tween::DoScale(GetNode(), 0.0f, 0.2f)
                    .SetEase(engine::Ease::InBack)
                    .SetTarget(this);
        return;
    }
    pulse = engine::Tween::DoScale(GetNode(), 1.0f, 0.3f)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(0.5f)
                .SetTarget(this)
                .OnComplete([this] { StartPulse(); });
}

void HoldToRunHint::Update() {
    if (!done) {
        if (raceStarted && InputManager::IsTouching())
            Leave();
        return;
    }
    // The nudge is only ever seen, so a run that draws nothing skips it.
    if (engine::App::Presents())
        UpdateNudge();
}

void HoldToRunHint::Leave() {
    done = true;
    corvane::SaveManager::Save(kSaveKey, true);
    EndNudge();
}

bool HoldToRunHint::PlayerStandsIdle() const {
    if (!raceStarted || corvane::GameStateManager::CurrentState() != corvane::GameState::Game)
        return false;
    const PlayerController* player = PlayerController::Current();
    const PlayerInputController* input = player ? player->InputController() : nullptr;
    // Reading input: on the course, neither knocked out nor past the finish jump.
    return input && input->CanUpdateInput() && !player->IsMovingForward() && !player->IsJumping();
}

void HoldToRunHint::UpdateNudge() {
    if (AnyInput() || !PlayerStandsIdle()) {
        idleTime = 0.0f;
        if (nudging)
            EndNudge();
        return;
    }
    idleTime += engine::Time::DeltaTime();
    if (!nudging && idleTime >= idleSeconds)
        Nudge();
}

void HoldToRunHint::Nudge() {
    nudging = true;
    pulse.Kill();
    GetNode().SetLocalScale(glm::vec3(0.0f));
    pulse = engine::Tween::DoScale(GetNode(), 1.0f, 0.3f)
                .SetEase(engine::Ease::OutBack)
                .SetTarget(this)
                .OnComplete([this] { StartPulse(); });
}

void HoldToRunHint::EndNudge() {
    nudging = false;
    pulse.Kill();
    pulse = engine::Tween::DoScale(GetNode(), 0.0f, 0.25f)
                .SetEase(engine::Ease::InBack)
                .SetTarget(this);
}

}  // namespace velmora
