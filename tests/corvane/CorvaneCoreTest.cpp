#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/pubsub/PubSubManagerBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

// Reduces the entries to their names, so that a whole order can be compared with a plain list of
// strings.
std::vector<std::string> Names(const std::vector<InvokeOnAppLaunch>& list) {
    std::vector<std::string> names;
    for (const auto& e : list)
        names.push_back(e.declaringClass);
    return names;
}

// The third member stays empty because these entries are only sorted, not launched.
InvokeOnAppLaunch Entry(std::string name, std::vector<std::string> deps = {}) {
    return {std::move(name), std::move(deps), {}};
}

// The game's managers go first in registration order; the ordering pass then puts each
// after the bus it depends on.
std::vector<InvokeOnAppLaunch> WithGameManagers() {
    auto table = CorvaneCore::DefaultRegistry();
    table.insert(table.begin(), {Entry("GameLevelsManager", {"PubSubManager"}),
                                 Entry("GameSkinsManager", {"PubSubManager"})});
    return table;
}

TEST(LaunchOrder, TheFullTableRunsInItsDocumentedOrderWithOneSwap) {
    engine::LogCapture log;
    const auto ordered = CorvaneCore::OrderInitializers(WithGameManagers());
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{
                                  "PubSubManager",        "GameSkinsManager",    "VibrationManager",
                                  "UpgradesManager",      "StoreReviewManager",  "ScoreManager",
                                  "RankingManager",       "GameLevelsManager",   "PoolingManager",
                                  "OfflineManager",       "InputManager",        "GraphicsManager",
                                  "FadeGameManager",      "GameCurrencyManager", "CreativeManager",
                                  "DebugConsoleDefaults", "AudioManager",        "AnalyticsManager",
                                  "AppMetricaManager",    "AppsFlyerManager",    "FacebookManager",
                                  "AdvertisingManager"}));
    EXPECT_EQ(log.CountContaining("Reciprocal Interdependence between "), 0u);
}

TEST(LaunchOrder, TableKeepsTheRegisteredDependencies) {
    const auto table = CorvaneCore::DefaultRegistry();
    ASSERT_EQ(table.size(), 20u);
    auto deps = [&](const std::string& name) {
        for (const auto& e : table)
            if (e.declaringClass == name)
                return e.Dependencies;
        ADD_FAILURE() << name;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(deps("GameCurrencyManager"),
              (std::vector<std::string>{"PubSubManager", "OfflineManager"}));
    EXPECT_EQ(deps("CreativeManager"), (std::vector<std::string>{"InputManager"}));
    EXPECT_EQ(deps("AppMetricaManager"), (std::vector<std::string>{"AnalyticsManager"}));
    EXPECT_TRUE(deps("PubSubManager").empty());
}

// A name that matches no entry neither moves its dependent nor writes a log line, so A stays
// first.
TEST(LaunchOrder, DependencyOnAClassWithoutInitialiserIsIgnored) {
    engine::LogCapture log;
    const auto ordered =
        CorvaneCore::OrderInitializers({Entry("A", {"Missing"}), Entry("B"), Entry("C")});
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LaunchOrder, DependentMovesToThePlaceOfWhatItNeeds) {
    // A needs C: they swap; C, now first, needs B: they swap too.
    const auto ordered =
        CorvaneCore::OrderInitializers({Entry("A", {"C"}), Entry("B"), Entry("C", {"B"})});
    // The list goes from A, B, C to C, B, A and then to B, C, A. The first place has to be
    // examined again after a swap, or C would stay ahead of the B it needs.
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"B", "C", "A"}));
}

// Neither order can satisfy both entries, so the pair stays as registered. The one line comes from
// Alpha finding Beta behind it; when Beta's turn comes, Alpha is already ahead and nothing more is
// logged.
TEST(LaunchOrder, MutualDependencyIsLoggedPerScanAndKeepsTheOrder) {
    engine::LogCapture log;
    const auto ordered =
        CorvaneCore::OrderInitializers({Entry("Alpha", {"Beta"}), Entry("Beta", {"Alpha"})});
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(log.CountContaining("Reciprocal Interdependence between Alpha and Beta"), 1u);
    const auto lines = log.Lines();
    // Guards the access to lines[0]. The comparison after it trims trailing line ends only, so a
    // stray blank or full stop after the second name would still fail.
    ASSERT_EQ(lines.size(), 1u);
    // Nothing follows the second name.
    EXPECT_EQ(lines[0].substr(0, lines[0].find_last_not_of("\r\n") + 1),
              "Reciprocal Interdependence between Alpha and Beta");
}

TEST(LaunchOrder, MutualPairMetInTwoScansIsLoggedTwice) {
    // A and B need each other; A also needs C. A meets B in its first scan, then swaps
    // with C, and meets B again in the scan of its new place.
    engine::LogCapture log;
    const auto ordered =
        CorvaneCore::OrderInitializers({Entry("A", {"B", "C"}), Entry("C"), Entry("B", {"A"})});
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(log.CountContaining("Reciprocal Interdependence between A and B"), 2u);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A swaps with B, then B with C, giving C, A, B, D. C now needs A, which has already held the
// first place, so the ring is logged and that place is left alone. At the second place A swaps
// with B, which gives C, B, A, D.
TEST(LaunchOrder, RingOfThreeEndsWithOneLineInsteadOfSwappingForEver) {
    engine::LogCapture log;
    const auto ordered = CorvaneCore::OrderInitializers(
        {Entry("A", {"B"}), Entry("B", {"C"}), Entry("C", {"A"}), Entry("D")});
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"C", "B", "A", "D"}));
    EXPECT_EQ(log.CountContaining("Circular launch dependency through C and A"), 1u);
    EXPECT_EQ(log.CountContaining("Reciprocal Interdependence"), 0u);
}

// Runs of capitals are split letter by letter, so "UIManager" becomes "U I Manager". Digits and
// underscores get no blank in front of them, but a capital that follows one does.
TEST(DisplayName, OneBlankBeforeEveryInnerCapital) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PubSubManagerBehaviour", "Pub Sub Manager Behaviour"},
        {"FadeGameManagerBehaviour", "Fade Game Manager Behaviour"},
        {"UIManager", "U I Manager"},
        {"Manager", "Manager"},
        {"Layer2Manager", "Layer2 Manager"},
        {"my_Manager", "my_ Manager"},
        {"", ""},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(CorvaneCore::DisplayName(type), expected);
}

class BootstrapTest : public testing::FrameworkTest {};

TEST_F(BootstrapTest, HolderIsPersistentAndBehavioursSitUnderItByDisplayName) {
    CorvaneCore::Initialize();
    engine::Node* holder = CorvaneCore::BehavioursHolder();
    // Fatal on failure, because the lines below dereference the pointer.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "Systems Managers Behaviours");
    EXPECT_EQ(holder->GetScene(), &app->Scenes().PersistentScene());
    engine::Node* pubsub = holder->FindChild("Pub Sub Manager Behaviour");
    ASSERT_NE(pubsub, nullptr);
    // Ties the two routes together: the component found through the node's name is the very object
    // that the manager hands out.
    EXPECT_EQ(pubsub->GetComponent<PubSubManagerBehaviour>(), PubSubManager::CoroutinesManager());

    app->Scenes().SetBuildList({{"A", nullptr}, {"B", nullptr}});
    app->Scenes().LoadSceneImmediate(1);
    // The same pointer after the load means that the holder was kept, not built anew. It lives in
    // the persistent scene, which loading another scene does not tear down.
    EXPECT_EQ(CorvaneCore::BehavioursHolder(), holder);
    EXPECT_NE(PubSubManager::CoroutinesManager(), nullptr);
}

TEST_F(BootstrapTest, OnlyManagersOfThisBuildRunAndEachRunsOnce) {
    int bound = 0;
    CorvaneCore::RegisterFirst({{"GameLevelsManager", {"PubSubManager"}, {}},
                                {"GameSkinsManager", {"PubSubManager"}, {}}});
    ASSERT_TRUE(CorvaneCore::BindInitializer("GameSkinsManager", [&] { ++bound; }));
    EXPECT_FALSE(CorvaneCore::BindInitializer("NoSuchManager", [] {}));
    CorvaneCore::Initialize();
    const auto& launched = CorvaneCore::LaunchedManagers();
    EXPECT_EQ(bound, 1);
    ASSERT_FALSE(launched.empty());
    EXPECT_EQ(launched.front(), "PubSubManager");
    EXPECT_EQ(launched[1], "GameSkinsManager");
    EXPECT_EQ(std::count(launched.begin(), launched.end(), "GameLevelsManager"), 0)
        << "registered without an initialiser";
    EXPECT_EQ(std::count(launched.begin(), launched.end(), "FadeGameManager"), 1);
    EXPECT_EQ(launched.back(), "AdvertisingManager");
    EXPECT_EQ(std::count(launched.begin(), launched.end(), "GameCurrencyManager"), 1);
    EXPECT_EQ(std::count(launched.begin(), launched.end(), "InputManager"), 1);
}

TEST_F(BootstrapTest, OverlayHookRunsBeforeAnyManager) {
    std::vector<std::string> order;
    CorvaneCore::OverlayFactory() = [&] { order.push_back("overlays"); };
    CorvaneCore::RegisterFirst(
        {{"GameLevelsManager", {"PubSubManager"}, [&] { order.push_back("level"); }}});
    CorvaneCore::Initialize();
    EXPECT_EQ(order, (std::vector<std::string>{"overlays", "level"}));
}

TEST_F(BootstrapTest, FailingInitialiserAbortsTheRestOfTheLaunch) {
    CorvaneCore::RegisterFirst(
        {{"GameLevelsManager", {"PubSubManager"}, [] {}},
         {"GameSkinsManager", {"PubSubManager"}, [] { throw std::runtime_error("bad asset"); }}});
    EXPECT_THROW(CorvaneCore::Initialize(), std::runtime_error);
    EXPECT_EQ(CorvaneCore::LaunchedManagers(),
              (std::vector<std::string>{"PubSubManager", "GameSkinsManager"}));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The type's own name is part of the test, as the node name expected below is derived from it by
// the DisplayName rule.
class FadeGameManagerBehaviour : public engine::Component {
  public:
    // Zero unless the template sets it, so reading 7 shows that the returned component is the
    // template's and not a newly added one.
    int fromTemplate = 0;
};

// The node ends up with the behaviour's display name instead of "Fade Template", while the
// template's child "Overlay" is kept.
TEST_F(BootstrapTest, BehaviourFromATemplateIsBuiltUnderTheHolderAndRenamed) {
    engine::Prefabs::Register("Fade Template", [](engine::Node& root) {
        root.AddComponent<FadeGameManagerBehaviour>()->fromTemplate = 7;
        root.CreateChild("Overlay");
    });
    auto* behaviour =
        CorvaneCore::InitializeManagerBehaviour<FadeGameManagerBehaviour>("Fade Template");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->fromTemplate, 7);
    EXPECT_EQ(behaviour->GetNode().Name(), "Fade Game Manager Behaviour");
    EXPECT_EQ(behaviour->GetNode().Parent(), CorvaneCore::BehavioursHolder());
    EXPECT_NE(behaviour->GetNode().FindChild("Overlay"), nullptr);
    // Drops the registered template so that it is not left for later tests in the same process.
    engine::Prefabs::Clear();
}

}  // namespace
}  // namespace corvane
