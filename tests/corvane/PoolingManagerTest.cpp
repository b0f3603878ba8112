/*
 * Exercises pools of clones keyed by template name: AddPool fills a pool, GetObject hands clones
 * out, ReturnObject puts them back, and DestroyPool and RemovePool empty or drop it. The clones
 * wait inactive under one node per template, below a shared "Pools" root. The first fixture
 * registers its templates and then initializes the manager. The second writes a settings file and
 * rebuilds the app around it, leaving Initialize to the test because that call may throw. Pool
 * sizes change at once, while node removal is checked a frame later.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/pooling/PoolableComponentContainer.h"
#include "corvane/systems/pooling/PoolingManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

// Counts wake-ups so a test can tell that clones stay asleep while pooled.
class Spark : public engine::Component {
  public:
    void Awake() override { ++awakes; }
    static inline int awakes = 0;
};

class PoolingManagerTest : public testing::FrameworkTest {
  protected:
    PoolingManagerTest() {
        // The counter is static, so wake-ups from an earlier test in the same process would
        // otherwise be counted here.
        Spark::awakes = 0;
        engine::Prefabs::Register("Spark", [](engine::Node& root) {
            auto* spark = root.AddComponent<Spark>();
            // The container makes this template poolable. It points at the Spark on the same root,
            // which GetStoredComponent later hands back.
            root.AddComponent<PoolableComponentContainer>()->component = spark;
            root.CreateChild("Glow");
        });
        // Has a child but no poolable component, so requests for it must be refused.
        engine::Prefabs::Register("Plain", [](engine::Node& root) { root.CreateChild("x"); });
        PoolingManager::Initialize();
    }
    // Templates are registered through static calls and not held by the fixture, so they are
    // removed here before another test registers the same names.
    ~PoolingManagerTest() override { engine::Prefabs::Clear(); }
    // Finds the node that holds the clones of one template. The result is null when the root has
    // no such child, as after RemovePool and a frame.
    engine::Node* PoolNode(const std::string& name) {
        return PoolingManager::PoolsParent()->FindChild(name);
    }
};

TEST_F(PoolingManagerTest, LaunchMakesAPersistentRootNamedPools) {
    engine::Node* root = PoolingManager::PoolsParent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Pools");
    // Living in the persistent scene keeps the pools when another scene is loaded.
    EXPECT_EQ(root->GetScene(), &app->Scenes().PersistentScene());
}

TEST_F(PoolingManagerTest, AddPoolMakesInactiveClonesThatKnowTheirTemplate) {
    PoolingManager::AddPool("Spark", 3);
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 3);
    ASSERT_NE(PoolNode("Spark"), nullptr);
    EXPECT_EQ(PoolNode("Spark")->ChildCount(), 3u);
    // Three clones exist and none has woken, so they must be inactive from the moment they are
    // built; switching them off afterwards would be too late.
    EXPECT_EQ(Spark::awakes, 0);
    IPoolable* clone = PoolingManager::GetObject("Spark");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->OriginalPrefab(), "Spark");
    engine::Node* node = PoolingManager::NodeOf(clone);
    // The clone is handed out still asleep and, with no parent given, still under its pool node.
    // Waking it is up to the caller.
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(node->Parent(), PoolNode("Spark"));
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 2);  // handed-out clones do not count
    node->SetActive(true);
    EXPECT_EQ(Spark::awakes, 1);
    EXPECT_NE(static_cast<PoolableComponentContainer*>(clone)->GetStoredComponent<Spark>(),
              nullptr);
}

TEST_F(PoolingManagerTest, LastReturnedIsFirstOut) {
    IPoolable* a = PoolingManager::GetObject("Spark");
    IPoolable* b = PoolingManager::GetObject("Spark");
    // The pool works as a stack: a goes in first and b on top of it, so b comes out first.
    PoolingManager::ReturnObject(a);
    PoolingManager::ReturnObject(b);
    EXPECT_EQ(PoolingManager::GetObject("Spark"), b);
    EXPECT_EQ(PoolingManager::GetObject("Spark"), a);
}

TEST_F(PoolingManagerTest, ReturningACloneTwiceIsIgnoredWithOneLine) {
    IPoolable* clone = PoolingManager::GetObject("Spark");
    PoolingManager::ReturnObject(clone);
    // Capturing starts after the first, valid return, so the counted line can come only from the
    // second one.
    engine::LogCapture log;
    PoolingManager::ReturnObject(clone);
    EXPECT_EQ(log.CountContaining("already in its pool"), 1u);
    // A clone stored twice would give 2 here, and the two requests below would then receive the
    // same object.
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 1);
    IPoolable* first = PoolingManager::GetObject("Spark");
    IPoolable* second = PoolingManager::GetObject("Spark");
    EXPECT_EQ(first, clone);
    EXPECT_NE(second, clone) << "one clone handed out to two users";
}

TEST_F(PoolingManagerTest, EmptyPoolMakesANewCloneInsteadOfFailing) {
    PoolingManager::AddPool("Spark", 1);
    IPoolable* first = PoolingManager::GetObject("Spark");
    // The single pooled clone is already out, so this request has to build a new one, which must
    // be inactive just like the pooled ones.
    IPoolable* second = PoolingManager::GetObject("Spark");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(PoolingManager::NodeOf(second)->ActiveSelf());
}

TEST_F(PoolingManagerTest, ReturningACloneWithoutAPoolCreatesThePool) {
    engine::Node* parent = engine::CreateNode("Holder");
    IPoolable* clone = PoolingManager::GetObject("Spark", parent);
    EXPECT_FALSE(PoolingManager::HasPool("Spark"));  // straight under the parent
    EXPECT_EQ(PoolingManager::NodeOf(clone)->Parent(), parent);
    // Woken first, so that the inactive check further down shows that ReturnObject puts the clone
    // to sleep.
    PoolingManager::NodeOf(clone)->SetActive(true);
    PoolingManager::ReturnObject(clone);
    EXPECT_TRUE(PoolingManager::HasPool("Spark"));
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 1);
    EXPECT_FALSE(PoolingManager::NodeOf(clone)->ActiveSelf());
    EXPECT_EQ(PoolingManager::NodeOf(clone)->Parent(), PoolNode("Spark"));
}

TEST_F(PoolingManagerTest, PooledCloneMovesUnderTheParentAtTheGivenPose) {
    PoolingManager::AddPool("Spark", 1);
    engine::Node* parent = engine::CreateNode("Holder");
    // The parent is moved off the origin so that a wrongly added offset would show: the clone must
    // report x = 1, not 11.
    parent->SetPosition({10.0f, 0.0f, 0.0f});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    IPoolable* clone = PoolingManager::GetObject("Spark", parent, {1.0f, 2.0f, 3.0f}, turn);
    engine::Node* node = PoolingManager::NodeOf(clone);
    EXPECT_EQ(node->Parent(), parent);
    EXPECT_NEAR(glm::distance(node->Position(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(node->Rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 0);
}

TEST_F(PoolingManagerTest, DestroyPoolKeepsTheEntryAndRemovePoolDropsIt) {
    PoolingManager::AddPool("Spark", 4);
    PoolingManager::DestroyPool("Spark", 3);
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 1);
    PoolingManager::DestroyPool("Spark", 5);  // more than are waiting: what is there goes
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 0);
    PoolingManager::AddPool("Spark", 2);
    // Called without an amount, it takes out all waiting clones but leaves the pool registered.
    PoolingManager::DestroyPool("Spark");
    EXPECT_TRUE(PoolingManager::HasPool("Spark"));
    // The counts above change at once; the child nodes are looked at after a frame has run.
    Frames(1);
    EXPECT_EQ(PoolNode("Spark")->ChildCount(), 0u);
    PoolingManager::RemovePool("Spark");
    EXPECT_FALSE(PoolingManager::HasPool("Spark"));
    Frames(1);
    EXPECT_EQ(PoolNode("Spark"), nullptr);
    // Asking for the size of a pool that is gone gives 0, not an error.
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 0);
}

TEST_F(PoolingManagerTest, TemplatesWithoutAPoolableComponentAreRefusedWithOneLine) {
    engine::LogCapture log;
    EXPECT_EQ(PoolingManager::GetObject("Plain"), nullptr);
    EXPECT_EQ(PoolingManager::GetObject("Nowhere"), nullptr);
    // Each refusal has its own message: one for a template that lacks the component, one for a
    // name that was never registered.
    EXPECT_EQ(log.CountContaining("no poolable component"), 1u);
    EXPECT_EQ(log.CountContaining("no template named \"Nowhere\""), 1u);
    EXPECT_EQ(PoolNode("Plain")->ChildCount(), 0u);
}

TEST_F(PoolingManagerTest, PoolsSurviveASceneChange) {
    PoolingManager::AddPool("Spark", 2);
    app->Scenes().SetBuildList({{"A", nullptr}, {"B", nullptr}});
    app->Scenes().LoadSceneImmediate(1);
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 2);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

class PoolingSettingsTest : public testing::FrameworkTest {
  protected:
    // Starts an app over a settings file with the given text. The old app goes first, then the
    // static state, then the new app is built on the new assets folder. The template is registered
    // before returning, since Initialize needs it to fill the pools.
    void UseSettings(const std::string& json) {
        const auto assets = dir.Path() / "assets";
        // Clears the folder of the previous call, so one test can run through several settings.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "Resources" / "Pooling System");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the app starts.
        std::ofstream(assets / "Resources" / "Pooling System" / "Settings.json") << json;
        app.reset();
        CorvaneCore::ResetStaticState();
        engine::AppConfig config;
        config.assetsDir = assets;
        app = std::make_unique<engine::App>(config);
        engine::Prefabs::Register(
            "Spark", [](engine::Node& root) { root.AddComponent<PoolableComponentContainer>(); });
    }
    ~PoolingSettingsTest() override { engine::Prefabs::Clear(); }
};

TEST_F(PoolingSettingsTest, LaunchFillsTheConfiguredPools) {
    UseSettings(R"({"poolsSettings": [{"original": "Spark", "amount": 3}]})");
    PoolingManager::Initialize();
    EXPECT_EQ(PoolingManager::GetPoolSize("Spark"), 3);
}

TEST_F(PoolingSettingsTest, BadEntriesStopTheLaunchNamingTheField) {
    // Pairs a settings text with what the error must mention: an unknown template, a negative
    // amount and a missing amount.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"poolsSettings": [{"original": "Nope", "amount": 3}]})", "poolsSettings[0].original"},
        {R"({"poolsSettings": [{"original": "Spark", "amount": -1}]})", "amount"},
        {R"({"poolsSettings": [{"original": "Spark"}]})", "amount"},
    };
    for (const auto& [json, field] : cases) {
        SCOPED_TRACE(json);
        UseSettings(json);
        try {
            PoolingManager::Initialize();
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Settings.json"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace corvane
