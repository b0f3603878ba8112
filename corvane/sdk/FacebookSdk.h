#pragma once

#include <functional>
#include <string>

namespace corvane {

// The social SDK's surface as the framework uses it: initialise once, then report app
// activations.
class FacebookSdk {
  public:
    // From the "Facebook" configuration; kept, never logged.
    static void Configure(std::string appId, std::string clientToken) {
        S().appId = std::move(appId);
        S().clientToken = std::move(clientToken);
    }
    static bool IsConfigured() { return !S().appId.empty(); }
    static bool IsInitialized() { return S().initialized; }
    // Completes at once; the callback runs before Init returns.
    static void Init(const std::function<void()>& onInitComplete);
    static void ActivateApp() { ++S().activations; }
    static int Activations() { return S().activations; }
    static void Reset() { S() = State{}; }

  private:
    struct State {
        std::string appId;
        std::string clientToken;
        bool initialized = false;
        int activations = 0;
    };
    static State& S();
};

}  // namespace corvane
