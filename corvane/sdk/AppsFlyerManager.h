#pragma once

#include <string>

namespace corvane {

// Starts the attribution service at launch with the developer key from the "AppsFlyer"
// configuration. The key never reaches a log. No events are sent to it.
class AppsFlyerManager {
  public:
    static void Initialize();
    static void Reset();

    static bool Started() { return S().started; }
    // A developer key is 22 letters and digits.
    static bool IsValidDevKey(const std::string& key);

  private:
    struct State {
        std::string devKey;
        std::string appId;
        bool started = false;
    };
    static State& S();
};

}  // namespace corvane
