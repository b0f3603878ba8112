#pragma once

namespace corvane {

// "Analytics System/Settings".
struct AnalyticsSettings {
    bool debugMode = false;
    bool DebugMode() const { return debugMode; }
};

}  // namespace corvane
