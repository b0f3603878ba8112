/*
 * Reads the attribution settings at launch and marks the service started only if the developer key
 * has the right form. An absent or malformed key is logged and leaves it off, without stopping the
 * launch.
 */
#include "corvane/sdk/AppsFlyerManager.h"

#include <algorithm>
#include <cctype>

#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace corvane {

AppsFlyerManager::State& AppsFlyerManager::S() {
    static State state;
    return state;
}

void AppsFlyerManager::Reset() {
    S() = State{};
}

bool AppsFlyerManager::IsValidDevKey(const std::string& key) {
    // The length is checked first, so an empty key fails there. The lambda takes unsigned char
    // because std::isalnum is undefined for negative values, which a plain char may hold.
    return key.size() == 22 && std::all_of(key.begin(), key.end(),
                                           [](unsigned char c) { return std::isalnum(c) != 0; });
}

void AppsFlyerManager::Initialize() {
    auto& s = S();
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::AppsFlyer);
    s.devKey = reader.String("devKey");
    s.appId = reader.String("appId", "");
    // A build without a key is a normal case and logs at debug level; a key that is present but
    // malformed gets a warning.
    if (s.devKey.empty()) {
        engine::Log::Debug("AppsFlyer: no developer key configured; attribution is off");
        return;
    }
    if (!IsValidDevKey(s.devKey)) {
        // Say what is wrong without showing the key.
        engine::Log::Warn(
            "AppsFlyer: the configured developer key is not 22 letters and digits "
            "({}); attribution is off",
            engine::Resources::FileFor(CorvaneResourcesPaths::AppsFlyer).string());
        return;
    }
    s.started = true;
}

}  // namespace corvane
