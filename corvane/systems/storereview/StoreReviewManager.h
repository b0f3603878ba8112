/*
 * Shares one settings record through static methods. Settings() returns a reference into that
 * record, so a caller that keeps it sees later Initialize and Reset calls.
 */
#pragma once

#include <string>

namespace corvane {

// "Store Review System/Settings".
struct StoreReviewSettings {
    float minIntervalInHoursBetweenRequests = 0.0f;
    std::string appStoreLink;
};

class StoreReviewManager {
  public:
    static void Initialize();
    static void Reset();
    static const StoreReviewSettings& Settings() { return S().settings; }

  private:
    struct State {
        StoreReviewSettings settings;
    };
    static State& S();
};

}  // namespace corvane
