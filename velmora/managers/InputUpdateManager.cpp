#include "velmora/managers/InputUpdateManager.h"

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/input/InputManager.h"

namespace velmora {

void InputUpdateManager::Awake() {
    Own(corvane::FadeGameManager::OnFadeComplete().Connect(this,
                                                           &InputUpdateManager::OnFadeComplete));
    isTouching = false;
    canUpdate = false;
}

void InputUpdateManager::OnFadeComplete(corvane::FadeType fadeType) {
    if (fadeType != corvane::FadeType::FadeIn)
        canUpdate = true;
}

// Enabling can happen more than once. The flag keeps a single routine, as a second would send
// every touch state twice a frame.
void InputUpdateManager::OnEnable() {
    if (started_)
        return;
    started_ = true;
    StartRoutine(UpdateTouch());
}

engine::Routine InputUpdateManager::UpdateTouch() {
    co_await engine::Until([this] { return canUpdate; });
    while (true) {
        isTouching = corvane::InputManager::IsTouching();
        auto& onTouch = OnTouch();
        if (onTouch.Count() > 0)
            onTouch.Invoke(isTouching);
        co_await engine::NextFrame();
    }
}

}  // namespace velmora
