/*
 * Keeps the resource names in one place, as constants that callers hand to engine::Resources.
 * StoreReviewManager and UpgradesManager read their settings through two of them. A value must
 * match its asset's path exactly, spaces included and without the extension.
 */
#pragma once

namespace corvane {

// Resource paths of the framework's settings assets (assets/Resources/<path>.json).
struct CorvaneResourcesPaths {
    static constexpr const char* PoolingSettings = "Pooling System/Settings";
    static constexpr const char* GameCurrencySettings = "Game Currency System/Settings";
    static constexpr const char* AdvertisingSettings = "Advertising System/Settings";
    static constexpr const char* AdvertisingSimulation = "Advertising System/Simulation";
    static constexpr const char* AnalyticsSettings = "Analytics System/Settings";
    static constexpr const char* StoreReviewSettings = "Store Review System/Settings";
    // The upgrade definitions sit under the same first folder, but that path is
    // UpgradesManager::UpgradesFolder, so renaming the folder means changing both.
    static constexpr const char* UpgradesSettings = "Upgrades System/Settings";
    static constexpr const char* OfflineSettings = "Offline System/Settings";
    static constexpr const char* GameFadeSettings = "Game Fade System/Settings";
    // The fade overlay's template (a prefab name: it is built in code).
    static constexpr const char* GameFadeUI = "Game Fade System/Game Fade UI";
    // These three values stop at the folder and name no Settings asset inside it.
    static constexpr const char* GraphicsSettingsFolder = "Graphics System";
    static constexpr const char* RankingFolder = "Ranking System";
    static constexpr const char* DebuggingFolder = "Debugging System";
    static constexpr const char* AppMetrica = "AppMetrica";
    static constexpr const char* AppsFlyer = "AppsFlyer";
    static constexpr const char* Facebook = "Facebook";
};

}  // namespace corvane
