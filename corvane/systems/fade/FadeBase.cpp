#include "corvane/systems/fade/FadeBase.h"

#include "corvane/systems/fade/FadeGameManager.h"

namespace corvane {

void FadeBase::Begin(FadeType type, FadeCompletion done) {
    KillTweens();
    completion = std::move(done);
    runningType = type;
    running = true;
}

void FadeBase::Finish() {
    running = false;
    // The exchange empties the member before the call, so the same completion cannot be signalled
    // again by OnDestroy.
    if (auto signal = std::exchange(completion, nullptr))
        signal(true);
    if (runningType == FadeType::FadeIn)
        FadeInDone();
    else
        FadeOutDone();
}

void FadeBase::FadeInDone() {
    FadeGameManager::FadeInDone();
}

void FadeBase::FadeOutDone() {
    FadeGameManager::FadeOutDone();
}

void FadeBase::Abandon() {
    KillTweens();
    if (!running)
        return;
    running = false;
    if (auto signal = std::exchange(completion, nullptr))
        signal(false);
}

void FadeBase::OnDestroy() {
    const bool wasRunning = running;
    Abandon();
    if (wasRunning)
        FadeGameManager::FadeCutShort(runningType);
}

}  // namespace corvane
