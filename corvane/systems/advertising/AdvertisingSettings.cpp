#include "corvane/systems/advertising/AdvertisingSettings.h"

namespace corvane {

namespace {

std::string RequiredText(const engine::JsonReader& reader, const std::string& key) {
    std::string text = reader.String(key);
    if (text.empty())
        reader.Fail(key, "must not be empty");
    return text;
}

}  // namespace

AdvertisingSettings AdvertisingSettings::Read(const engine::JsonReader& reader) {
    constexpr int kDay = 24 * 60 * 60;
    AdvertisingSettings s;
    s.appId = RequiredText(reader, "appId");
    s.firstInterstitialShowDelay = reader.IntIn("firstInterstitialShowDelay", 0, kDay);
    s.interstitialShowCooldown = reader.IntIn("interstitialShowCooldown", 0, kDay);
    // A zero delay would retry a failing load every frame.
    s.adLoadDelay = reader.FloatIn("adLoadDelay", 0.1f, static_cast<float>(kDay));
    const engine::JsonReader units = reader.Object("adUnitsSettings");
    s.adUnitsSettings.bannerAdUnit = RequiredText(units, "bannerAdUnit");
    s.adUnitsSettings.interstitialAdUnit = RequiredText(units, "interstitialAdUnit");
    // Rewarded ads are not shown by this program; the identifier may be left empty.
    s.adUnitsSettings.rewardedAdUnit = units.String("rewardedAdUnit", "");
    return s;
}

}  // namespace corvane
