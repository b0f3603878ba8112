#include "corvane/systems/advertising/AdvertisingManager.h"

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/advertising/AdvertisingManagerBehaviour.h"
#include "corvane/systems/advertising/VideoAdsAvailableEvent.h"
#include "corvane/systems/advertising/VideoAdsStartedEvent.h"
#include "corvane/systems/advertising/VideoAdsWatchEvent.h"
#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"

namespace corvane {

namespace {

constexpr const char* kInterstitial = "interstitial";

bool Connection() {
    return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

AdvertisingManager::State& AdvertisingManager::S() {
    static State state;
    return state;
}

void AdvertisingManager::Reset() {
    S() = State{};
}

// Unscaled time keeps the cooldown running while the time scale is zero.
double AdvertisingManager::Now() {
    return engine::Time::UnscaledTime();
}

void AdvertisingManager::Initialize() {
    InitializeWith(AdvertisingSettings::Read(
        engine::Resources::Reader(CorvaneResourcesPaths::AdvertisingSettings)));
}

void AdvertisingManager::InitializeWith(const AdvertisingSettings& settings) {
    auto& s = S();
    s.settings = settings;
    s.advertisingManagerBehaviour =
        CorvaneCore::InitializeManagerBehaviour<AdvertisingManagerBehaviour>();
    s.advertisingManagerBehaviour->SetInterstitialLoad(&AdvertisingManager::LoadInterstitial);

    // The service reads its own configuration first: a bad file stops the launch before
    // the first-launch mark is spent.
    s.connections +=
        MediationSdk::OnSdkInitializedEvent().Connect(&AdvertisingManager::HandleSdkInitialization);
    MediationSdk::SetSdkKey(s.settings.appId);
    MediationSdk::InitializeSdk();

    const double cooldown = s.settings.interstitialShowCooldown;
    if (SaveManager::Exists(IsFirstLaunchSaveKey)) {
        s.lastAdShowTime = Now() - cooldown;
    } else {
        // The first run waits for the first delay and two cooldowns before its first ad.
        s.lastAdShowTime = s.settings.firstInterstitialShowDelay + cooldown;
        SaveManager::Save(IsFirstLaunchSaveKey, true);
    }
}

void AdvertisingManager::HandleSdkInitialization(const MediationSdkConfiguration&) {
    if (S().useInterstitial) {
        auto& callbacks = MediationSdk::Interstitial();
        auto& connections = S().connections;
        connections +=
            callbacks.OnAdDisplayedEvent.Connect(&AdvertisingManager::OnInterstitialDisplayedEvent);
        connections += callbacks.OnAdLoadFailedEvent.Connect(
            &AdvertisingManager::OnInterstitialLoadFailedEvent);
        connections += callbacks.OnAdDisplayFailedEvent.Connect(
            &AdvertisingManager::OnInterstitialDisplayFailedEvent);
        connections +=
            callbacks.OnAdHiddenEvent.Connect(&AdvertisingManager::OnInterstitialHiddenEvent);
        connections +=
            callbacks.OnAdLoadedEvent.Connect(&AdvertisingManager::OnInterstitialLoadedEvent);
        connections +=
            callbacks.OnAdClickedEvent.Connect(&AdvertisingManager::OnInterstitialClickedEvent);
        LoadInterstitial();
        connections +=
            MediationSdk::Banner().OnAdLoadedEvent.Connect(&AdvertisingManager::ShowBanner);
        LoadBanner();
    }
    DebugConsole::AddAction(MediationDebuggerAction, &MediationSdk::ShowMediationDebugger);
}

// Safe to repeat: the service ignores a load while one is running, ready or showing.
void AdvertisingManager::LoadInterstitial() {
    if (S().useInterstitial)
        MediationSdk::LoadInterstitial(S().settings.adUnitsSettings.interstitialAdUnit);
}

void AdvertisingManager::LoadBanner() {
    MediationSdk::CreateBanner(S().settings.adUnitsSettings.bannerAdUnit,
                               BannerPosition::BottomCenter);
}

// Runs when a banner has loaded. The service keeps a new banner hidden until it is told to show
// it, so this call is what brings it up.
void AdvertisingManager::ShowBanner(const std::string& adUnit) {
    MediationSdk::ShowBanner(adUnit);
    AnalyticsManager::SendEvent(VideoAdsWatchEvent("banner", "bottom", "watched", Connection()));
}

// The comparison is strict: at exactly the end of the cooldown the answer is still no.
bool AdvertisingManager::CooldownOver() {
    return S().lastAdShowTime + S().settings.interstitialShowCooldown < Now();
}

// The callback runs once for each request, at once when no ad is shown and otherwise after the ad
// has closed or failed to display.
void AdvertisingManager::ShowInterstitial(const std::string& placement,
                                          InterstitialAdClosedDelegate onInterstitialAdClosed) {
    auto& s = S();
    // A request while an ad covers the screen must not take over the running one's
    // placement and close callback: it is turned down at once.
    if (s.interstitialShowing) {
        if (onInterstitialAdClosed)
            onInterstitialAdClosed();
        return;
    }
    s.interstitialPlacement = placement;
    s.onInterstitialAdClosedEvent = std::move(onInterstitialAdClosed);

    // Read once, so the analytics event and the decision below cannot disagree. During the
    // cooldown no availability event is sent.
    const bool cooldownOver = CooldownOver();
    if (s.useInterstitial && cooldownOver)
        SendVideoAdsAvailable(placement, s.isInterstitialAvailable ? "success" : "not_available");

    if (s.useInterstitial && s.isInterstitialAvailable && cooldownOver) {
        // Cleared before the ad is spent; only the next loaded event sets it again.
        s.isInterstitialAvailable = false;
        s.isLastInterstitialClicked = false;
        StopTime();
        MediationSdk::ShowInterstitial(s.settings.adUnitsSettings.interstitialAdUnit);
        return;
    }
    // No ad to show, so the caller goes on immediately.
    CallInterstitialClosed();
}

// Must not run twice in a row, as the second call would save 0 as the scale to restore.
// ShowInterstitial prevents this by turning requests down while interstitialShowing is set. A
// scale of 1.5 becomes 0 here and 1.5 again in ResetTime.
void AdvertisingManager::StopTime() {
    auto& s = S();
    s.currentTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    s.interstitialShowing = true;
}

void AdvertisingManager::ResetTime() {
    auto& s = S();
    // Only time this manager stopped is given back; a stray callback leaves it alone.
    if (!s.interstitialShowing)
        return;
    engine::Time::SetTimeScale(s.currentTimeScale);
    s.interstitialShowing = false;
}

void AdvertisingManager::SendVideoAdsAvailable(const std::string& placement,
                                               const std::string& result) {
    AnalyticsManager::SendEvent(
        VideoAdsAvailableEvent(kInterstitial, placement, result, Connection()));
}

void AdvertisingManager::CallInterstitialClosed() {
    // Taken out first: the callback runs once, and may itself ask for the next ad.
    InterstitialAdClosedDelegate callback = std::move(S().onInterstitialAdClosedEvent);
    // A moved-from callable is not sure to be empty, so it is cleared explicitly.
    S().onInterstitialAdClosedEvent = nullptr;
    if (callback)
        callback();
}

engine::Button* AdvertisingManager::InterstitialCloseButton() {
    return S().interstitialShowing ? MediationSdk::InterstitialCloseButton() : nullptr;
}

void AdvertisingManager::OnInterstitialLoadedEvent(const std::string&) {
    S().isInterstitialAvailable = true;
}

void AdvertisingManager::OnInterstitialClickedEvent(const std::string&) {
    S().isLastInterstitialClicked = true;
}

void AdvertisingManager::OnInterstitialDisplayedEvent(const std::string&) {
    ++S().interstitialsShown;
    AnalyticsManager::SendEvent(
        VideoAdsStartedEvent(kInterstitial, S().interstitialPlacement, "start", Connection()));
}

// Hands the retry to the behaviour with adLoadDelay instead of loading again at once, which would
// repeat without a pause while loads keep failing.
void AdvertisingManager::OnInterstitialLoadFailedEvent(const std::string&,
                                                       const MediationErrorInfo&) {
    if (AdvertisingManagerBehaviour* behaviour = S().advertisingManagerBehaviour.Get())
        behaviour->LoadInterstitialWithDelay(S().settings.adLoadDelay);
}

// A failed display restarts the cooldown just as a shown ad does.
void AdvertisingManager::OnInterstitialDisplayFailedEvent(const std::string&,
                                                          const MediationErrorInfo&) {
    auto& s = S();
    ResetTime();
    s.lastAdShowTime = Now();
    LoadInterstitial();
    AnalyticsManager::SendEvent(
        VideoAdsStartedEvent(kInterstitial, s.interstitialPlacement, "failed", Connection()));
    CallInterstitialClosed();
}

void AdvertisingManager::OnInterstitialHiddenEvent(const std::string&) {
    auto& s = S();
    ResetTime();
    s.lastAdShowTime = Now();
    LoadInterstitial();
    AnalyticsManager::SendEvent(
        VideoAdsWatchEvent(kInterstitial, s.interstitialPlacement,
                           s.isLastInterstitialClicked ? "clicked" : "watched", Connection()));
    // Comes last, because the callback may request another ad, which would overwrite the placement
    // and the clicked flag that the event above reads. By now time runs again and the cooldown has
    // restarted.
    CallInterstitialClosed();
}

}  // namespace corvane
