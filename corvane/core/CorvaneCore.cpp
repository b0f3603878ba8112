#include "corvane/core/CorvaneCore.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <regex>

#include "corvane/sdk/AppsFlyerManager.h"
#include "corvane/sdk/FacebookManager.h"
#include "corvane/sdk/Haptics.h"
#include "corvane/sdk/MediationSdk.h"
#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/analytics/AnalyticsManager.h"
#include "corvane/systems/analytics/AppMetricaManager.h"
#include "corvane/systems/audio/AudioManager.h"
#include "corvane/systems/creative/CreativeManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/debug/DebugConsoleDefaults.h"
#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/graphics/GraphicsManager.h"
#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/offline/OfflineManager.h"
#include "corvane/systems/pooling/PoolingManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/ranking/RankingManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/systems/score/ScoreManager.h"
#include "corvane/systems/storereview/StoreReviewManager.h"
#include "corvane/systems/upgrades/UpgradesManager.h"
#include "corvane/systems/vibration/VibrationManager.h"
#include "corvane/ui/UIManager.h"
#include "engine/core/Log.h"

namespace corvane {

namespace {

// Exact, case-sensitive match. An empty list contains nothing, so an entry without dependencies is
// never swapped out of its place by OrderInitializers.
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    for (const auto& n : list)
        if (n == name)
            return true;
    return false;
}

}  // namespace

// Built on first use. Building it calls DefaultRegistry for the registry's first value, so
// DefaultRegistry must not call S() itself: that would re-enter the static while it is being
// initialised.
CorvaneCore::State& CorvaneCore::S() {
    static State state;
    return state;
}

std::vector<InvokeOnAppLaunch> CorvaneCore::DefaultRegistry() {
    // Registration order. An empty initialiser marks a manager that this build does not
    // have yet: it is ordered, then skipped.
    const std::vector<std::string> none;
    const std::vector<std::string> bus{"PubSubManager"};
    return {
        {"VibrationManager", bus, &VibrationManager::Initialize},
        {"UpgradesManager", none, &UpgradesManager::Initialize},
        {"StoreReviewManager", none, &StoreReviewManager::Initialize},
        {"ScoreManager", none, &ScoreManager::Initialize},
        {"RankingManager", bus, &RankingManager::Initialize},
        {"PubSubManager", none, &PubSubManager::Initialize},
        {"PoolingManager", none, &PoolingManager::Initialize},
        {"OfflineManager", bus, &OfflineManager::Initialize},
        {"InputManager", none, &InputManager::Initialize},
        {"GraphicsManager", none, &GraphicsManager::Initialize},
        {"FadeGameManager", bus, &FadeGameManager::Initialize},
        {"GameCurrencyManager",
         {"PubSubManager", "OfflineManager"},
         &GameCurrencyManager::Initialize},
        {"CreativeManager", {"InputManager"}, &CreativeManager::Initialize},
        {"DebugConsoleDefaults", none, &DebugConsoleDefaults::Initialize},
        {"AudioManager", bus, &AudioManager::Initialize},
        {"AnalyticsManager", none, &AnalyticsManager::Initialize},
        {"AppMetricaManager", {"AnalyticsManager"}, &AppMetricaManager::Initialize},
        {"AppsFlyerManager", none, &AppsFlyerManager::Initialize},
        {"FacebookManager", none, &FacebookManager::Initialize},
        {"AdvertisingManager", bus, &AdvertisingManager::Initialize},
    };
}

// The live list, not a copy: edits last until ResetStaticState. A launch already under way does
// not see them, because InitializeManagers walks its own ordered copy.
std::vector<InvokeOnAppLaunch>& CorvaneCore::Registry() {
    return S().registry;
}

void CorvaneCore::RegisterFirst(std::vector<InvokeOnAppLaunch> entries) {
    auto& registry = S().registry;
    registry.insert(registry.begin(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}

// The name must match a registry entry exactly, and the first match wins. A second binding
// replaces the first, and an empty function makes the launch skip the entry again.
bool CorvaneCore::BindInitializer(const std::string& declaringClass, std::function<void()> init) {
    for (auto& entry : S().registry) {
        if (entry.declaringClass != declaringClass)
            continue;
        entry.initializer = std::move(init);
        return true;
    }
    return false;
}

std::function<void()>& CorvaneCore::OverlayFactory() {
    return S().overlayFactory;
}

// The reference stays good across launches and resets, but the list behind it is emptied by both.
const std::vector<std::string>& CorvaneCore::LaunchedManagers() {
    return S().launched;
}

void CorvaneCore::Initialize() {
    CreateDebuggingOverlays();
    CreateManagersBehavioursHolder();
    // The managers restore and first save their state here: one write for them all.
    SaveManager::Batch saves;
    InitializeManagers();
}

void CorvaneCore::CreateDebuggingOverlays() {
    // The log console and the frame-rate overlay are tooling; they plug in here.
    if (S().overlayFactory)
        S().overlayFactory();
}

// Does nothing if the holder already exists, so Initialize and EnsureHolder can both call it and
// still share one node.
void CorvaneCore::CreateManagersBehavioursHolder() {
    auto& s = S();
    if (s.behavioursHolder)
        return;
    engine::Node* holder = engine::CreateNode(ManagersBehavioursParentName);
    // The holder is made before the boot scene loads, and the behaviours under it have to outlast
    // that load and later ones.
    engine::DontDestroyOnLoad(holder);
    s.behavioursHolder = holder;
}

// Lets a manager build its behaviour even when Initialize has not run, for example when its own
// Initialize is called alone.
engine::Node* CorvaneCore::EnsureHolder() {
    if (!S().behavioursHolder)
        CreateManagersBehavioursHolder();
    return S().behavioursHolder.Get();
}

// Settles one place at a time. While the entry at place i depends on one further back, the two
// swap and the newcomer is checked in turn; i moves on once nothing behind it is needed. In the
// default table LoadLevelManager at place 0 needs PubSubManager at place 7, so they swap, and no
// other entry has to move. A dependency that names no entry in the list is ignored.
std::vector<InvokeOnAppLaunch> CorvaneCore::OrderInitializers(std::vector<InvokeOnAppLaunch> m) {
    const std::size_t n = m.size();
    std::size_t i = 0;
    // Classes that have held place i. Swapping one of them back in would mean a ring of
    // three or more dependencies, which the swaps would go round for ever.
    std::vector<std::string> heldPlace;
    // The n > 0 test comes first because n - 1 is unsigned and would wrap to a huge number for an
    // empty registry.
    while (n > 0 && i < n - 1) {
        if (heldPlace.empty())
            heldPlace.push_back(m[i].declaringClass);
        bool swapped = false;
        // Scans from the back, so of several dependencies still behind place i, the one furthest
        // back is swapped in first.
        for (std::size_t j = n - 1; j > i; --j) {
            const auto& a = m[i];
            const auto& b = m[j];
            if (!Contains(a.Dependencies, b.declaringClass))
                continue;
            // Two entries that need each other would swap for ever, so the pair is logged and this
            // dependency ignored; the scan goes on to the others.
            if (Contains(b.Dependencies, a.declaringClass)) {
                engine::Log::Error("Reciprocal Interdependence between {} and {}", a.declaringClass,
                                   b.declaringClass);
                continue;
            }
            // With A needing B, B needing C and C needing A, place 0 holds A, then B, then C. C
            // asks for A, which has held the place, so the ring is logged and C stays. Place 1
            // then swaps A for B, and the final order is C, B, A.
            if (Contains(heldPlace, b.declaringClass)) {
                engine::Log::Error("Circular launch dependency through {} and {}; left as they are",
                                   a.declaringClass, b.declaringClass);
                continue;
            }
            // Must come before the swap: b is a reference into m and would name the other entry
            // afterwards.
            heldPlace.push_back(b.declaringClass);
            std::swap(m[i], m[j]);
            swapped = true;
            break;
        }
        if (!swapped) {
            ++i;
            // The held names apply to one place only. Kept for the next place, they would make an
            // ordinary swap look like a ring.
            heldPlace.clear();
        }
    }
    return m;
}

void CorvaneCore::InitializeManagers() {
    auto& s = S();
    // A repeated call runs the initialisers again, and clearing keeps the list to the latest run.
    s.launched.clear();
    for (const auto& entry : OrderInitializers(s.registry)) {
        if (!entry.Available())
            continue;
        // Recorded before the call, so an initialiser that reads LaunchedManagers finds its own
        // name last.
        s.launched.push_back(entry.declaringClass);
        entry.initializer();
    }
}

// Puts a space before each capital that follows a letter, digit or underscore, so a run of
// capitals is split too: "UIManager" becomes "U I Manager". The first letter gets no space. The
// pattern is compiled once and kept.
std::string CorvaneCore::DisplayName(std::string_view typeName) {
    static const std::regex innerCapital("(\\B[A-Z])");
    return std::regex_replace(std::string(typeName), innerCapital, " $1");
}

std::string CorvaneCore::UnqualifiedName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name is used, so the node still gets a name.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "corvane::FacebookManagerBehaviour" becomes "FacebookManagerBehaviour"; a name without "::"
    // is kept whole.
    if (auto p = name.rfind("::"); p != std::string::npos)
        name = name.substr(p + 2);
    return name;
}

void CorvaneCore::ResetStaticState() {
    // Puts back the default registry and drops the holder reference, so the next start makes a new
    // holder. Initialisers must be bound again after this.
    S() = State{};
    PubSubManager::Reset();
    GameStateManager::Reset();
    InputManager::Reset();
    SaveManager::Reset();
    OfflineManager::Reset();
    GameCurrencyManager::Reset();
    PoolingManager::Reset();
    ScoreManager::Reset();
    RankingManager::Reset();
    UpgradesManager::Reset();
    StoreReviewManager::Reset();
    AnalyticsManager::Reset();
    AppMetricaManager::Reset();
    AppsFlyerManager::Reset();
    FacebookManager::Reset();
    VibrationManager::Reset();
    Haptics::Reset();
    GraphicsManager::Reset();
    DebugConsole::Reset();
    DebugConsoleDefaults::Reset();
    AudioManager::Reset();
    AdvertisingManager::Reset();
    MediationSdk::Reset();
    FadeGameManager::Reset();
    UIManager::ResetStaticState();
}

}  // namespace corvane
