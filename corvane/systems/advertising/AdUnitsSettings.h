#pragma once

#include <string>

namespace corvane {

// The mediation ad-unit identifiers.
struct AdUnitsSettings {
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
};

}  // namespace corvane
