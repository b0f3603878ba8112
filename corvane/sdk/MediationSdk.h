#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvane/sdk/MediationSimulationSettings.h"
#include "engine/core/Event.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace corvane {

class BannerAdView;
class InterstitialAdView;
class MediationSdkBehaviour;

struct MediationSdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

struct MediationErrorInfo {
    int code = 0;
    std::string message;
};

enum class BannerPosition { TopCenter, BottomCenter };

using MediationAdUnitEvent = engine::Event<const std::string&>;
using MediationAdErrorEvent = engine::Event<const std::string&, const MediationErrorInfo&>;

// The ads mediation service as the framework reaches it, simulated on this machine:
// loads take a while and may bring no ad, an interstitial may fail to display, and a
// shown one is a full-screen card the player closes once the skip delay has passed.
// Every callback runs from the service's own clock, never inside the call that caused
// it. The clock runs on real time, since game time stands still while an ad shows;
// every chance is drawn from the app's seeded random stream, so a headless run repeats.
// Headless, a shown interstitial closes itself when it has played its length.
class MediationSdk {
  public:
    // Error codes of the callbacks.
    static constexpr int NoFillError = 204;
    static constexpr int DisplayFailedError = -4205;
    static constexpr int NotReadyError = -24;

    // Sort orders of the ad canvases: above the game's UI and the screen fades.
    static constexpr int InterstitialSortOrder = 1000;
    static constexpr int BannerSortOrder = 900;

    // The key is kept for the service and never logged.
    static void SetSdkKey(std::string sdkKey);
    static bool HasSdkKey() { return !S().sdkKey.empty(); }

    // Reads "Advertising System/Simulation" (unless SetSimulation came first), creates
    // the service's persistent object and completes on its next tick.
    static void InitializeSdk();
    static bool IsInitialized() { return S().initialized; }
    static engine::Event<const MediationSdkConfiguration&>& OnSdkInitializedEvent() {
        return S().onSdkInitialized;
    }

    struct InterstitialCallbacks {
        MediationAdUnitEvent OnAdLoadedEvent;
        MediationAdErrorEvent OnAdLoadFailedEvent;
        MediationAdUnitEvent OnAdDisplayedEvent;
        MediationAdErrorEvent OnAdDisplayFailedEvent;
        MediationAdUnitEvent OnAdHiddenEvent;
        MediationAdUnitEvent OnAdClickedEvent;
    };
    struct BannerCallbacks {
        MediationAdUnitEvent OnAdLoadedEvent;
    };
    static InterstitialCallbacks& Interstitial() { return S().interstitial; }
    static BannerCallbacks& Banner() { return S().banner; }

    // A load while one is under way, or while an ad is loaded or showing, does nothing.
    static void LoadInterstitial(const std::string& adUnit);
    static bool IsInterstitialReady(const std::string& adUnit);
    static void ShowInterstitial(const std::string& adUnit);

    static void CreateBanner(const std::string& adUnit, BannerPosition position);
    static void ShowBanner(const std::string& adUnit);
    static void HideBanner(const std::string& adUnit);
    static bool IsBannerShowing(const std::string& adUnit);

    // Writes the service's state to the log (the key only as set or not).
    static void ShowMediationDebugger();
    static std::vector<std::string> DebuggerLines();

    // Used instead of the asset from now on, including by a later InitializeSdk.
    static void SetSimulation(const MediationSimulationSettings& simulation);
    static const MediationSimulationSettings& Simulation() { return S().simulation; }

    // Seconds of real time the service has run; the behaviour advances it every frame.
    static double Clock() { return S().clock; }
    static void Advance(double unscaledDeltaTime);

    // The interstitial on screen, for the player's input and the autoplayer.
    static bool IsInterstitialShowing() { return S().showing.has_value(); }
    // Null unless an interstitial shows and may be closed now.
    static engine::Button* InterstitialCloseButton();
    // The ad's body: a tap on it counts as a click. Null when none shows.
    static engine::Button* InterstitialBodyButton();
    // Closes the interstitial on screen once its skip delay has passed; false otherwise.
    static bool CloseInterstitial();
    static void ClickInterstitial();

    static InterstitialAdView* InterstitialView() { return S().interstitialView.Get(); }
    static BannerAdView* BannerView() { return S().bannerView.Get(); }

    static void Reset();

  private:
    enum class AdState { NotLoaded, Loading, Ready, Showing };
    struct Job {
        double due = 0.0;
        std::uint64_t order = 0;
        engine::InlineFunction<void()> run;
    };
    struct ShowingAd {
        const std::string* adUnit = nullptr;  // in State::units
        double elapsed = 0.0;
        bool displayed = false;
    };
    struct BannerAd {
        BannerPosition position = BannerPosition::BottomCenter;
        bool loaded = false;
        bool visible = false;
    };
    struct State {
        std::string sdkKey;
        bool initializing = false;
        bool initialized = false;
        std::optional<MediationSimulationSettings> simulationOverride;
        MediationSimulationSettings simulation;
        double clock = 0.0;
        std::uint64_t nextJob = 0;
        // Every ad unit named so far, kept for the process: jobs and the ad on screen
        // point at these, so scheduling one copies no string.
        std::set<std::string, std::less<>> units;
        std::vector<Job> jobs;
        std::map<std::string, AdState> interstitials;
        std::map<std::string, BannerAd> banners;
        std::optional<ShowingAd> showing;
        int shownCount = 0;
        engine::Event<const MediationSdkConfiguration&> onSdkInitialized{"OnSdkInitializedEvent"};
        InterstitialCallbacks interstitial;
        BannerCallbacks banner;
        engine::Ref<MediationSdkBehaviour> behaviour;
        engine::Ref<InterstitialAdView> interstitialView;
        engine::Ref<BannerAdView> bannerView;
    };
    static State& S();
    static const std::string& Unit(const std::string& adUnit);
    static void Schedule(double delay, engine::InlineFunction<void()> run);
    static bool Chance(float rate);
    static bool Headless();
    static engine::Node* ServiceNode();
    static void FinishShowing();
    static void LoadBannerAd(const std::string& adUnit);
    static InterstitialAdView* EnsureInterstitialView();
    static BannerAdView* EnsureBannerView();
};

}  // namespace corvane
