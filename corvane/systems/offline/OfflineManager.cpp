#include "corvane/systems/offline/OfflineManager.h"

#include <algorithm>
#include <chrono>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/offline/OfflineManagerBehaviour.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/core/Resources.h"

namespace corvane {

OfflineManager::State& OfflineManager::S() {
    static State state;
    return state;
}

void OfflineManager::Reset() {
    S() = State{};
}

double OfflineManager::Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void OfflineManager::Initialize() {
    auto& s = S();
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::OfflineSettings);
    s.settings.minDeltaSeconds = reader.Double("minDeltaSeconds");
    s.settings.maxDeltaSeconds = reader.Double("maxDeltaSeconds");
    // Keeps the division in ReturnOnline away from zero.
    if (s.settings.maxDeltaSeconds <= 0.0)
        reader.Fail("maxDeltaSeconds", "must be greater than 0");
    s.behaviour = CorvaneCore::InitializeManagerBehaviour<OfflineManagerBehaviour>();
    s.behaviour->SetActions(&OfflineManager::GoOffline, &OfflineManager::ReturnOnline);
    ReturnOnline();
}

void OfflineManager::GoOffline() {
    // The time and what the listeners save reach the disk in one write, before the app
    // is left.
    SaveManager::Batch saves;
    SaveManager::Save(CorvaneSaveKeys::LastTimeOnline, Now());
    S().onGoOffline.Invoke();
}

void OfflineManager::ReturnOnline() {
    auto& s = S();
    const double now = Now();
    // With no saved time the fallback is now, which gives 0 seconds away.
    const double last = SaveManager::Load(CorvaneSaveKeys::LastTimeOnline, now);
    s.lastOfflineSeconds = now - last;
    s.thresholdPassed = s.lastOfflineSeconds >= s.settings.minDeltaSeconds;
    // With a maximum of 3600, 900 seconds give 0.25 and 7200 give 1. A clock set back makes the
    // difference negative, which counts as 0. The results are stored before the events fire, so
    // listeners can read them.
    s.rate = std::clamp(s.lastOfflineSeconds, 0.0, s.settings.maxDeltaSeconds) /
             s.settings.maxDeltaSeconds;
    s.onReturnOnline.Invoke();
    if (s.thresholdPassed)
        s.onThresholdPassed.Invoke(s.rate);
}

void OfflineManager::ResetData() {
    SaveManager::Delete(CorvaneSaveKeys::LastTimeOnline);
}

}  // namespace corvane
