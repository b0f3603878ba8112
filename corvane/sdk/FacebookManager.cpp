/*
 * Passes the Facebook configuration to FacebookSdk, then creates the behaviour that activates it.
 */
#include "corvane/sdk/FacebookManager.h"

#include "corvane/core/CorvaneCore.h"
#include "corvane/sdk/FacebookSdk.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Resources.h"

namespace corvane {

FacebookManager::State& FacebookManager::S() {
    static State state;
    return state;
}

void FacebookManager::Reset() {
    S() = State{};
    // The SDK keeps its own state. Clearing it too makes the next behaviour go through Init again.
    FacebookSdk::Reset();
}

void FacebookManager::Initialize() {
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::Facebook);
    // Comes before the behaviour is created, because its Awake starts the SDK.
    FacebookSdk::Configure(reader.String("appId"), reader.String("clientToken", ""));
    S().behaviour = CorvaneCore::InitializeManagerBehaviour<FacebookManagerBehaviour>();
}

}  // namespace corvane
