/*
 * Loads scenes from a build list and checks what is torn down, what survives and in which order
 * the events come. The fixture registers three scenes, each with one Counted node, and records
 * load and unload events as text. LoadScene only requests a change, which the tick carries out at
 * its end, while LoadSceneImmediate acts within the call. The Ref tests use the same delay: a
 * destroyed object stays readable until the frame ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

// Kept outside the components because they are freed by the time a test reads it; SetUp sets it
// back to zero.
int g_destroyed = 0;
class Counted : public Component {
  public:
    void OnDestroy() override { ++g_destroyed; }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_destroyed = 0;
        auto level = [](const std::string& name) {
            // The name is captured by value, as this builder is kept in the build list and runs
            // long after level has returned.
            return [name](Scene& s) { s.CreateNode(name)->AddComponent<Counted>(); };
        };
        app.Scenes().SetBuildList(
            {{"Boot", level("boot")}, {"One", level("one")}, {"Two", level("two")}});
        // The two listeners share the fixture as owner, so the numbers 1 and 2 tell their keys
        // apart.
        app.Scenes().sceneLoaded.Add(ListenerId::Keyed(this, 1),
                                     [this](Scene& s) { events.push_back("loaded " + s.Name()); });
        app.Scenes().sceneUnloaded.Add(ListenerId::Keyed(this, 2), [this](Scene& s) {
            events.push_back("unloaded " + s.Name());
        });
    }
    void Frame() { app.Tick(app.FrameStep()); }
    App app;
    std::vector<std::string> events;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheFrameEnd) {
    ASSERT_TRUE(app.Scenes().LoadSceneImmediate(1));
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "One");
    EXPECT_EQ(app.Scenes().SceneCountInBuildSettings(), 3);

    class Loader : public Component {
      public:
        void Update() override {
            // Asks just once. The request leaves the current scene in place, so the rest of this
            // Update still runs in One.
            if (!asked)
                SceneManager::Get().LoadScene(2);
            asked = true;
            sceneDuringFrame = GetNode().GetScene()->Name();
        }
        bool asked = false;
        std::string sceneDuringFrame;
    };
    Node* n = app.Scenes().ActiveScene().CreateNode("loader");
    Loader* l = n->AddComponent<Loader>();
    // The raw pointers dangle once the scene is replaced; only the Ref can be asked afterwards.
    Ref<Loader> ref(l);
    Frame();
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "Two");
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), 2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_destroyed, 1);  // "one" went with its scene
    // The scene an app starts with counts as a scene too: its nodes go when One comes.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded One", "unloaded One",
                                                "loaded Two"}));
    EXPECT_NE(app.Scenes().ActiveScene().Find("two"), nullptr);
}

TEST_F(SceneTest, PersistentNodesSurviveLoads) {
    app.Scenes().LoadSceneImmediate(1);
    Node* keeper = CreateNode("keeper");
    keeper->AddComponent<Counted>();
    Node* child = keeper->CreateChild("child");
    DontDestroyOnLoad(child);  // the whole root moves
    app.Scenes().LoadScene(2);
    Frame();
    // Only the node of scene One was destroyed; the keeper has a Counted too, and it would make
    // this 2 if it had gone along.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(app.Scenes().PersistentScene().Find("keeper/child"), child);
    EXPECT_EQ(child->GetScene(), &app.Scenes().PersistentScene());
}

TEST_F(SceneTest, UnknownBuildIndexLoadsNothing) {
    app.Scenes().LoadSceneImmediate(1);
    LogCapture log;
    // The list holds indices 0 to 2. Both calls refuse at once and leave no request behind, so the
    // frame below changes nothing.
    EXPECT_FALSE(app.Scenes().LoadScene(7));
    EXPECT_FALSE(app.Scenes().LoadScene(-1));
    Frame();
    EXPECT_EQ(app.Scenes().ActiveScene().Name(), "One");
    EXPECT_TRUE(log.Contains("scene 7 is not in the build list"));
}

TEST(RefTest, ReadsAbsentOnceTheObjectIsFreed) {
    App app;
    Node* parent = CreateNode("p");
    Node* child = parent->CreateChild("c");
    auto* comp = child->AddComponent<Counted>();
    Ref<Node> childRef(child);
    Ref<Component> compRef(comp);
    // A copy follows the object itself, not the Ref it was copied from, and has to turn absent as
    // well.
    Ref<Node> copy = childRef;
    // Only the parent is named; the child and its component go with it.
    Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the frame ends
    app.Tick(app.FrameStep());
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
}

}  // namespace

namespace {

// It has an Update so that a copy left registered after its scene is gone would be called by the
// next frame.
class Ticker : public Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

// A node made by an OnDestroy while the scene unloads belongs to the dying scene; it has
// to be torn down with it, not freed behind the frame's back.
TEST_F(SceneTest, NodeCreatedWhileTheSceneUnloadsGoesWithIt) {
    class Spawner : public Component {
      public:
        void OnDestroy() override { CreateNode("late")->AddComponent<Ticker>(); }
    };
    app.Scenes().LoadSceneImmediate(1);
    CreateNode("spawner")->AddComponent<Spawner>();
    app.Scenes().LoadScene(2);
    Frame();
    Frame();  // the late node's component must not be updated once freed
    EXPECT_EQ(app.Scenes().ActiveScene().Find("late"), nullptr);
    // Scene Two brings one Counted; the spawner, the late Ticker and the Counted of scene One must
    // all be out of the count.
    EXPECT_EQ(app.Scenes().LiveComponentCount(), 1u);  // the new scene's only component
}

}  // namespace
