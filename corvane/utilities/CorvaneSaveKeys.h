/*
 * Fixes the names under which values are stored between runs. Changing one strands what players
 * have saved: Load no longer finds it and returns the default.
 */
#pragma once

namespace corvane {

// Save keys of the framework.
struct CorvaneSaveKeys {
    static constexpr const char* Score = "CV_S";
    static constexpr const char* Highscore = "CV_H";
    static constexpr const char* IsMuted = "CV_M";
    static constexpr const char* IsVibrationOn = "CV_V";
    static constexpr const char* CurrencyAmount = "CV_CA";
    static constexpr const char* CurrentRankIndex = "CV_CRI";
    static constexpr const char* CurrentRankPoints = "CV_CRP";
    static constexpr const char* LastStoreReviewDisplayTime = "CV_LSRDT";
    // Both prefixes are completed with an upgrade's saveKey. The underscore after "CV_UP" keeps
    // level keys apart from "CV_UPLS_" keys.
    static constexpr const char* UpgradePrefix = "CV_UP_";
    static constexpr const char* UpgradeLockedStatePrefix = "CV_UPLS_";
    static constexpr const char* LastTimeOnline = "CV_LTO";
};

}  // namespace corvane
