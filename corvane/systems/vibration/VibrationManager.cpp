/*
 * Gates haptics behind one saved switch and announces each call that sets it. The switch starts on
 * and stays on when nothing is saved.
 */
#include "corvane/systems/vibration/VibrationManager.h"

#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"

namespace corvane {

namespace {
void IgnoreVibrationStateChange() {}
}  // namespace

VibrationManager::State::State() {
    // Added in the constructor, so the state made by Reset has this listener too.
    onVibrationStateChange.Add(&IgnoreVibrationStateChange);
}

VibrationManager::State& VibrationManager::S() {
    static State state;
    return state;
}

void VibrationManager::Reset() {
    // Replaces the event along with the switch, so earlier subscribers must add themselves again.
    S() = State{};
}

void VibrationManager::Initialize() {
    S().canVibrate = SaveManager::Load(CorvaneSaveKeys::IsVibrationOn, true);
}

void VibrationManager::SetCanVibrate(bool canVibrate) {
    S().canVibrate = canVibrate;
    // Raised after the switch is set, because listeners read CanVibrate() for the new value.
    S().onVibrationStateChange.Invoke();
    SaveManager::Save(CorvaneSaveKeys::IsVibrationOn, canVibrate);
}

void VibrationManager::Vibrate(HapticTypes hapticType) {
    if (S().canVibrate)
        Haptics::PlayHaptic(hapticType);
}

}  // namespace corvane
