/*
 * Simulates an ads service with one shared state, a clock and a list of timed jobs. Calls such as
 * LoadInterstitial and ShowInterstitial change the state at once and schedule a job; Advance moves
 * the clock and runs the jobs that are due, and these invoke the callbacks. Without Advance
 * nothing completes, not even InitializeSdk. An interstitial goes from not loaded through loading
 * and ready to showing and back, and only one can be on screen at a time. Banners have their own
 * entries and share the jobs and the random draws.
 */
#include "corvane/sdk/MediationSdk.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "corvane/sdk/BannerAdView.h"
#include "corvane/sdk/InterstitialAdView.h"
#include "corvane/sdk/MediationSdkBehaviour.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace corvane {

namespace {
constexpr int kNotInitializedError = -5001;
}  // namespace

MediationSdk::State& MediationSdk::S() {
    static State state;
    return state;
}

// Replaces everything together: the jobs and the shown ad hold pointers into units, so they must
// not outlive it. Subscribers to the events are dropped as well and have to add themselves again.
void MediationSdk::Reset() {
    S() = State{};
}

void MediationSdk::SetSdkKey(std::string sdkKey) {
    S().sdkKey = std::move(sdkKey);
}

// Takes effect at once and is also kept for InitializeSdk. A job already scheduled keeps its due
// time, but reads the rates when it runs.
void MediationSdk::SetSimulation(const MediationSimulationSettings& simulation) {
    S().simulationOverride = simulation;
    S().simulation = simulation;
}

// With no app running, as when the service is driven directly, it counts as headless.
bool MediationSdk::Headless() {
    const engine::App* app = engine::App::Current();
    return !app || app->Config().headless;
}

// Gives back a reference that stays good until Reset, since a std::set does not move its elements
// when others are inserted. Jobs capture this address instead of the caller's string, which may be
// gone by the time they run.
const std::string& MediationSdk::Unit(const std::string& adUnit) {
    auto& units = S().units;
    auto it = units.find(adUnit);
    if (it == units.end())
        it = units.insert(adUnit).first;
    return *it;
}

// A negative delay counts as zero. The running number settles ties, so jobs due at the same moment
// run in the order they were scheduled.
void MediationSdk::Schedule(double delay, engine::InlineFunction<void()> run) {
    auto& s = S();
    s.jobs.push_back({s.clock + std::max(0.0, delay), s.nextJob++, std::move(run)});
}

bool MediationSdk::Chance(float rate) {
    // One draw whatever the rate, so changing a rate never shifts later draws.
    const float draw = engine::Random::Value();
    // The first test makes a rate of 1 certain even if the draw itself were 1. A rate of 0 always
    // fails, as no draw lies below it.
    return rate >= 1.0f || draw < rate;
}

// Ignored while a start is under way or after one has succeeded. The settings are read before the
// node is made and the flag is set, so a file that throws leaves the service not started.
void MediationSdk::InitializeSdk() {
    auto& s = S();
    if (s.initializing || s.initialized)
        return;
    s.simulation = s.simulationOverride
                       ? *s.simulationOverride
                       : MediationSimulationSettings::Read(engine::Resources::Reader(
                             CorvaneResourcesPaths::AdvertisingSimulation));
    engine::Node* node = engine::CreateNode("Mediation SDK");
    engine::DontDestroyOnLoad(node);
    s.behaviour = node->AddComponent<MediationSdkBehaviour>();
    // The banner's strip is built now, hidden, so a banner arriving mid-race only shows it.
    s.bannerView = BannerAdView::Create(*node);
    s.initializing = true;
    // Runs on a later Advance, which gives the caller time to subscribe after this call. The flags
    // are set before the event, so a handler can start loading straight away. An empty key still
    // invokes the event, with a configuration that says it failed.
    Schedule(0.0, [] {
        auto& st = S();
        st.initializing = false;
        st.initialized = !st.sdkKey.empty();
        if (!st.initialized)
            engine::Log::Error("Mediation SDK: no SDK key was set; no ads will load");
        st.onSdkInitialized.Invoke(MediationSdkConfiguration{st.initialized});
    });
}

// The ad on screen is moved on before the jobs run. So an ad that ends in this tick has its hidden
// event sent in the same tick, while one displayed by a job below starts counting with the next.
void MediationSdk::Advance(double unscaledDeltaTime) {
    auto& s = S();
    s.clock += unscaledDeltaTime;
    if (s.showing && s.showing->displayed) {
        s.showing->elapsed += unscaledDeltaTime;
        if (Headless() && s.showing->elapsed >= s.simulation.adLength)
            FinishShowing();
        else if (InterstitialAdView* view = s.interstitialView.Get())
            view->Refresh(s.showing->elapsed, s.simulation, Headless());
    }
    // Due jobs in time order, first scheduled first; jobs a callback schedules for now
    // run in this same pass, after it.
    for (;;) {
        // The list is unsorted, so each turn searches it for the earliest due job, and the lower
        // order wins a tie. At clock 12, jobs due at 11 and 12 run in that order and one due at
        // 12.5 waits.
        auto due = s.jobs.end();
        for (auto it = s.jobs.begin(); it != s.jobs.end(); ++it)
            if (it->due <= s.clock && (due == s.jobs.end() || it->due < due->due ||
                                       (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == s.jobs.end())
            break;
        // The job is moved out and erased before it runs, because it may schedule others, and
        // growing the vector would leave the iterator dangling.
        auto run = std::move(due->run);
        s.jobs.erase(due);
        run();
    }
}

// The outcome comes through an event in every case but a repeated load. A request made at clock 10
// with a load time of 2 is decided in the first Advance that reaches 12.
void MediationSdk::LoadInterstitial(const std::string& adUnit) {
    auto& s = S();
    if (!s.initialized) {
        Schedule(0.0, [unit = &Unit(adUnit)] {
            const std::string& adUnit = *unit;
            S().interstitial.OnAdLoadFailedEvent.Invoke(
                adUnit, MediationErrorInfo{kNotInitializedError, "SDK not initialised"});
        });
        return;
    }
    AdState& state = s.interstitials[adUnit];
    if (state != AdState::NotLoaded)
        return;
    // Marked before the job is scheduled, so a second request in the meantime is turned away
    // above.
    state = AdState::Loading;
    Schedule(s.simulation.loadTime, [unit = &Unit(adUnit)] {
        const std::string& adUnit = *unit;
        auto& st = S();
        if (Chance(st.simulation.fillRate)) {
            // The new state is stored before the event, so a handler may show the ad at once or,
            // after a failure, load again.
            st.interstitials[adUnit] = AdState::Ready;
            st.interstitial.OnAdLoadedEvent.Invoke(adUnit);
        } else {
            st.interstitials[adUnit] = AdState::NotLoaded;
            st.interstitial.OnAdLoadFailedEvent.Invoke(adUnit,
                                                       MediationErrorInfo{NoFillError, "No Fill"});
        }
    });
}

bool MediationSdk::IsInterstitialReady(const std::string& adUnit) {
    const auto it = S().interstitials.find(adUnit);
    return it != S().interstitials.end() && it->second == AdState::Ready;
}

// A refused request leaves the ad's state as it is and reports the failure from a job. An accepted
// one takes the screen now and is displayed or fails on the next pass through the jobs.
void MediationSdk::ShowInterstitial(const std::string& adUnit) {
    auto& s = S();
    if (!IsInterstitialReady(adUnit) || s.showing) {
        Schedule(0.0, [unit = &Unit(adUnit)] {
            const std::string& adUnit = *unit;
            S().interstitial.OnAdDisplayFailedEvent.Invoke(
                adUnit, MediationErrorInfo{NotReadyError, "Ad not ready"});
        });
        return;
    }
    s.interstitials[adUnit] = AdState::Showing;
    // Holds the screen from this moment, though displayed is still false. Another show before the
    // job runs is refused, and clicks and closes are ignored until then.
    s.showing = ShowingAd{&Unit(adUnit)};
    Schedule(0.0, [unit = &Unit(adUnit)] {
        const std::string& adUnit = *unit;
        auto& st = S();
        if (Chance(st.simulation.displayFailureRate)) {
            st.interstitials[adUnit] = AdState::NotLoaded;
            // The screen is given up before the event, so a handler can show another ad that is
            // ready.
            st.showing.reset();
            st.interstitial.OnAdDisplayFailedEvent.Invoke(
                adUnit, MediationErrorInfo{DisplayFailedError, "Ad failed to display"});
            return;
        }
        st.showing->displayed = true;
        if (InterstitialAdView* view = EnsureInterstitialView()) {
            // The number of ads shown so far picks the advert: the first gets 0, and the fourth
            // gets 3, which wraps to the first of three.
            view->Show(st.shownCount);
            view->Refresh(0.0, st.simulation, Headless());
        }
        ++st.shownCount;
        st.interstitial.OnAdDisplayedEvent.Invoke(adUnit);
    });
}

// Shared by the player's close and the headless end. The ad is used up, so the unit goes back to
// not loaded before the hidden event, and a handler can load the next one.
void MediationSdk::FinishShowing() {
    auto& s = S();
    if (!s.showing)
        return;
    // Refers to the string in units and not to the shown ad, so it stays good after the reset on
    // the next line.
    const std::string& adUnit = *s.showing->adUnit;
    s.showing.reset();
    s.interstitials[adUnit] = AdState::NotLoaded;
    if (InterstitialAdView* view = s.interstitialView.Get())
        view->Hide();
    Schedule(0.0, [unit = &Unit(adUnit)] {
        const std::string& adUnit = *unit;
        S().interstitial.OnAdHiddenEvent.Invoke(adUnit);
    });
}

// With a skip delay of 5 seconds, a try at 4.9 returns false and changes nothing. The view is
// hidden at once, but the hidden event waits for the jobs.
bool MediationSdk::CloseInterstitial() {
    auto& s = S();
    if (!s.showing || !s.showing->displayed || s.showing->elapsed < s.simulation.skipDelay)
        return false;
    FinishShowing();
    return true;
}

// A click leaves the ad open. If a close follows in the same frame, the clicked event still
// arrives first, because its job was scheduled first.
void MediationSdk::ClickInterstitial() {
    auto& s = S();
    if (!s.showing || !s.showing->displayed)
        return;
    const std::string& adUnit = *s.showing->adUnit;
    Schedule(0.0, [unit = &Unit(adUnit)] {
        const std::string& adUnit = *unit;
        S().interstitial.OnAdClickedEvent.Invoke(adUnit);
    });
}

engine::Button* MediationSdk::InterstitialCloseButton() {
    auto& s = S();
    if (!s.showing || !s.showing->displayed || s.showing->elapsed < s.simulation.skipDelay)
        return nullptr;
    InterstitialAdView* view = s.interstitialView.Get();
    engine::Button* button = view ? view->CloseButton() : nullptr;
    // The delay may have passed before the view was refreshed, so the button must also be active
    // and usable before it is offered.
    if (!button || !button->interactable || !button->IsActiveAndEnabled())
        return nullptr;
    return button;
}

engine::Button* MediationSdk::InterstitialBodyButton() {
    auto& s = S();
    if (!s.showing || !s.showing->displayed)
        return nullptr;
    InterstitialAdView* view = s.interstitialView.Get();
    return view ? view->BodyButton() : nullptr;
}

// Naming a unit again replaces its entry, which makes it not loaded and hidden once more.
void MediationSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    auto& s = S();
    s.banners[adUnit] = BannerAd{position};
    if (!s.initialized) {
        engine::Log::Warn("Mediation SDK: banner requested before initialisation");
        return;
    }
    LoadBannerAd(adUnit);
}

// Position and visibility are read when the load completes, so a ShowBanner or HideBanner made
// meanwhile counts. A retry waits the load time again and takes a new draw.
void MediationSdk::LoadBannerAd(const std::string& adUnit) {
    Schedule(S().simulation.loadTime, [unit = &Unit(adUnit)] {
        const std::string& adUnit = *unit;
        auto& st = S();
        auto it = st.banners.find(adUnit);
        if (it == st.banners.end())
            return;
        // A banner that brought no ad keeps trying by itself, as banners refresh.
        if (!Chance(st.simulation.fillRate)) {
            LoadBannerAd(adUnit);
            return;
        }
        it->second.loaded = true;
        if (BannerAdView* view = EnsureBannerView()) {
            view->SetPosition(it->second.position);
            view->SetVisible(it->second.visible);
        }
        st.banner.OnAdLoadedEvent.Invoke(adUnit);
    });
}

// Before the load completes only the wish is stored, and the load job applies it.
void MediationSdk::ShowBanner(const std::string& adUnit) {
    auto& s = S();
    auto it = s.banners.find(adUnit);
    if (it == s.banners.end())
        return;
    it->second.visible = true;
    if (it->second.loaded)
        if (BannerAdView* view = EnsureBannerView())
            view->SetVisible(true);
}

void MediationSdk::HideBanner(const std::string& adUnit) {
    auto& s = S();
    auto it = s.banners.find(adUnit);
    if (it == s.banners.end())
        return;
    it->second.visible = false;
    if (BannerAdView* view = s.bannerView.Get())
        view->SetVisible(false);
}

bool MediationSdk::IsBannerShowing(const std::string& adUnit) {
    const auto it = S().banners.find(adUnit);
    return it != S().banners.end() && it->second.loaded && it->second.visible;
}

engine::Node* MediationSdk::ServiceNode() {
    MediationSdkBehaviour* behaviour = S().behaviour.Get();
    return behaviour ? &behaviour->GetNode() : nullptr;
}

// Built on first use under the service's node. The result is null when that node is missing, so
// callers check it and carry on without a card.
InterstitialAdView* MediationSdk::EnsureInterstitialView() {
    auto& s = S();
    if (!s.interstitialView)
        if (engine::Node* node = ServiceNode())
            s.interstitialView = InterstitialAdView::Create(*node);
    return s.interstitialView.Get();
}

BannerAdView* MediationSdk::EnsureBannerView() {
    auto& s = S();
    if (!s.bannerView)
        if (engine::Node* node = ServiceNode())
            s.bannerView = BannerAdView::Create(*node);
    return s.bannerView.Get();
}

std::vector<std::string> MediationSdk::DebuggerLines() {
    const auto& s = S();
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Mediation debugger: SDK {}, SDK key {}",
                                s.initialized    ? "initialised"
                                : s.initializing ? "initialising"
                                                 : "not initialised",
                                s.sdkKey.empty() ? "missing" : "set"));
    // Indexed by the value of AdState, so the order must match the enum and a new state needs its
    // text here.
    static constexpr const char* kStates[] = {"not loaded", "loading", "ready", "showing"};
    for (const auto& [unit, state] : s.interstitials)
        lines.push_back(fmt::format("Interstitial {}: {}", unit, kStates[static_cast<int>(state)]));
    for (const auto& [unit, banner] : s.banners)
        lines.push_back(fmt::format("Banner {}: {}, {}", unit, banner.loaded ? "loaded" : "loading",
                                    banner.visible ? "shown" : "hidden"));
    const auto& sim = s.simulation;
    lines.push_back(
        fmt::format("Simulation: load {} s, fill {:.0f}%, display failures {:.0f}%, length {} s, "
                    "skip after {} s; {} interstitials shown",
                    sim.loadTime, sim.fillRate * 100.0f, sim.displayFailureRate * 100.0f,
                    sim.adLength, sim.skipDelay, s.shownCount));
    return lines;
}

void MediationSdk::ShowMediationDebugger() {
    for (const auto& line : DebuggerLines())
        engine::Log::Info("{}", line);
}

}  // namespace corvane
