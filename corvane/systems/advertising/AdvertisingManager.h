#pragma once

#include <functional>
#include <string>

#include "corvane/sdk/MediationSdk.h"
#include "corvane/systems/advertising/AdvertisingSettings.h"
#include "engine/core/Connection.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}  // namespace engine

namespace corvane {

class AdvertisingManagerBehaviour;

using InterstitialAdClosedDelegate = std::function<void()>;

// Starts the ads mediation service, keeps one interstitial loaded and a banner at the
// bottom of the screen, shows an interstitial on request once the cooldown allows, and
// stops game time while one covers the screen. Every step is reported as a video-ads
// analytics event. A missing or failing ad never holds the caller up: its close
// callback then runs at once.
class AdvertisingManager {
  public:
    static constexpr const char* IsFirstLaunchSaveKey = "CV_IFL";
    static constexpr const char* MediationDebuggerAction = "Show Mediation Debugger";

    // Launch initialiser: loads "Advertising System/Settings" and starts the service.
    static void Initialize();
    // The same with settings given by the caller.
    static void InitializeWith(const AdvertisingSettings& settings);
    static void Reset();

    static void ShowInterstitial(const std::string& placement,
                                 InterstitialAdClosedDelegate onInterstitialAdClosed);
    static void LoadInterstitial();
    static void LoadBanner();

    // For the autoplayer and the run report.
    // True from the moment a shown interstitial stops time until it has ended.
    static bool InterstitialShowing() { return S().interstitialShowing; }
    // The close button of the interstitial on screen while it may be pressed, else null.
    static engine::Button* InterstitialCloseButton();
    // Interstitials that displayed during this run.
    static int InterstitialsShown() { return S().interstitialsShown; }

    static const AdvertisingSettings& Settings() { return S().settings; }
    static bool IsInterstitialAvailable() { return S().isInterstitialAvailable; }
    static double LastAdShowTime() { return S().lastAdShowTime; }
    static AdvertisingManagerBehaviour* Behaviour() {
        return S().advertisingManagerBehaviour.Get();
    }
    // Application time: real seconds since the app started.
    static double Now();

  private:
    static void HandleSdkInitialization(const MediationSdkConfiguration& configuration);
    static void ShowBanner(const std::string& adUnit);
    static void StopTime();
    static void ResetTime();
    static bool CooldownOver();
    static void SendVideoAdsAvailable(const std::string& placement, const std::string& result);
    static void CallInterstitialClosed();

    static void OnInterstitialLoadedEvent(const std::string& adUnit);
    static void OnInterstitialClickedEvent(const std::string& adUnit);
    static void OnInterstitialDisplayedEvent(const std::string& adUnit);
    static void OnInterstitialLoadFailedEvent(const std::string& adUnit,
                                              const MediationErrorInfo& error);
    static void OnInterstitialDisplayFailedEvent(const std::string& adUnit,
                                                 const MediationErrorInfo& error);
    static void OnInterstitialHiddenEvent(const std::string& adUnit);

    struct State {
        engine::Ref<AdvertisingManagerBehaviour> advertisingManagerBehaviour;
        engine::ConnectionSet connections;  // to the mediation service, ended by Reset
        AdvertisingSettings settings;
        double lastAdShowTime = 0.0;
        float currentTimeScale = 1.0f;
        bool isInterstitialAvailable = false;
        bool isLastInterstitialClicked = false;
        std::string interstitialPlacement;
        bool useInterstitial = true;
        InterstitialAdClosedDelegate onInterstitialAdClosedEvent;
        bool interstitialShowing = false;
        int interstitialsShown = 0;
    };
    static State& S();
};

}  // namespace corvane
