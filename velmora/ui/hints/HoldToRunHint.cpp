/*
 * Shows a pulsing hint from Awake until the first touch after TimerCountDoneEvent, then shrinks it
 * and saves that it was seen; a later Awake finds the save and hides it at once.
 */
#include "velmora/ui/hints/HoldToRunHint.h"

#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "velmora/events/TimerCountDoneEvent.h"

namespace velmora {

using corvane::PubSubManager;

void HoldToRunHint::Awake() {
    PubSubManager::RegisterListener<TimerCountDoneEvent>(this, &HoldToRunHint::OnRaceStarted);
    done = corvane::SaveManager::Load(kSaveKey, false);
    // A finished hint scales to zero with no pulse, and done keeps Update from calling Leave.
    if (done) {
        GetNode().SetLocalScale(glm::vec3(0.0f));
        return;
    }
    GetNode().SetLocalScale(glm::vec3(1.0f));
    pulse = engine::Tween::DoScale(GetNode(), 1.08f, 0.6f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetTarget(this);
}

void HoldToRunHint::OnDestroy() {
    PubSubManager::UnregisterListener<TimerCountDoneEvent>(this, &HoldToRunHint::OnRaceStarted);
    pulse.Kill();
}

void HoldToRunHint::Update() {
    if (!done && raceStarted && corvane::InputManager::IsTouching())
        Leave();
}

void HoldToRunHint::Leave() {
    done = true;
    corvane::SaveManager::Save(kSaveKey, true);
    // The endless pulse drives the same scale, so it has to stop before the shrink starts.
    pulse.Kill();
    pulse = engine::Tween::DoScale(GetNode(), 0.0f, 0.25f)
                .SetEase(engine::Ease::InBack)
                .SetTarget(this);
}

}  // namespace velmora
