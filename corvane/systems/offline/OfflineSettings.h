#pragma once

namespace corvane {

// "Offline System/Settings".
struct OfflineSettings {
    double minDeltaSeconds = 0.0;
    double maxDeltaSeconds = 1.0;
};

}  // namespace corvane
