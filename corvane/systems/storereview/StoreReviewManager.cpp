/*
 * Copies the store review settings from their resource into static state when Initialize runs.
 * Before that, and after Reset, Settings() gives the defaults: an interval of 0 and an empty link.
 */
#include "corvane/systems/storereview/StoreReviewManager.h"

#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Resources.h"

namespace corvane {

StoreReviewManager::State& StoreReviewManager::S() {
    static State state;
    return state;
}

void StoreReviewManager::Reset() {
    S() = State{};
}

void StoreReviewManager::Initialize() {
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::StoreReviewSettings);
    S().settings.minIntervalInHoursBetweenRequests =
        reader.Float("minIntervalInHoursBetweenRequests");
    S().settings.appStoreLink = reader.String("appStoreLink");
}

}  // namespace corvane
