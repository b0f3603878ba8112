/*
 * Checks the exact order of lifecycle hooks, and then hierarchy look-ups, reparenting, angle
 * conversion and which components get their hooks called. Recording components write to the
 * fixture's log through a global pointer that is set just for the length of a test. Taking the log
 * also empties it, so each comparison covers the calls since the one before. Where a hook is
 * expected without a frame in between, it ran inside the call that caused it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"

using namespace engine;

namespace {

// Points at the running fixture's log and is null outside a test body.
std::vector<std::string>* g_log = nullptr;

// Records every lifecycle call as "<name>.<hook>".
class Recorder : public Component {
  public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        // The fixture's App is destroyed after TearDown has reset the pointer, so hooks that run
        // during that shutdown arrive here with nowhere to write.
        if (g_log)
            g_log->push_back(name_ + "." + hook);
    }
    std::string name_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    void Frame() { app.Tick(app.FrameStep()); }
    // Returns the calls recorded so far and leaves the log empty for the next comparison.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    App app;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    Node* n = CreateNode("a");
    n->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Frame();  // 1/60 s: no fixed step of 0.02 s fits yet
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();  // accumulated 2/60 s holds one fixed step
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
      public:
        void Update() override {
            // Without this guard a further recorder would be added every frame, and the calls of
            // the second frame would be mixed.
            if (!done)
                GetNode().AddComponent<Recorder>("late");
            done = true;
        }
        bool done = false;
    };
    CreateNode("s")->AddComponent<Spawner>();
    Frame();
    // Awake and OnEnable run inside AddComponent, even in the middle of an update. Start and
    // Update are absent because this frame's round of starts was already over.
    EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}));
    Frame();
    Calls next = Take();
    // An assertion that ends the test, since indexing an empty list below would be undefined.
    ASSERT_GE(next.size(), 2u);
    EXPECT_EQ(next[0], "late.Start");
}

TEST_F(LifecycleTest, InactiveNodeAwakesOnFirstActivation) {
    Node* parent = CreateNode("p");
    parent->SetActive(false);
    Node* child = parent->CreateChild("c");
    child->AddComponent<Recorder>("c");
    Frame();
    EXPECT_TRUE(Take().empty());
    // No frame is needed: activating the parent awakes the components of its children within this
    // call.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));  // Awake runs once only
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsPlace) {
    Node* n = CreateNode("a");
    auto* r = n->AddComponent<Recorder>("a");
    Frame();
    Take();
    r->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    r->SetEnabled(true);
    Frame();
    // No second Start. The one FixedUpdate comes from the time left over: after two frames 2/60 s
    // less one step of 0.02 s leaves about 0.0133 s, and this third frame brings it to 0.03 s,
    // room for one more step.
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEnd) {
    class SelfDestroy : public Component {
      public:
        void Update() override {
            // Only marks the node. The component is still alive, so the rest of this method may go
            // on using its members.
            Destroy(NodePtr());
            stillThere = NodePtr() != nullptr;
        }
        bool stillThere = false;
    };
    Node* victim = CreateNode("v");
    victim->AddComponent<Recorder>("v");
    auto* killer = victim->AddComponent<SelfDestroy>();
    Ref<Node> ref(victim);
    // The component is freed along with its node at the frame end, so the raw pointer must not be
    // used after the frame; the Ref can still be asked.
    Ref<SelfDestroy> killerRef(killer);
    Take();
    Frame();
    // Recorder updated (it comes first), late update skipped, then torn down at the end.
    EXPECT_EQ(Take(), (Calls{"v.Start", "v.Update", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(killerRef);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsNode) {
    Node* n = CreateNode("n");
    auto* r = n->AddComponent<Recorder>("r");
    Frame();
    Take();
    Destroy(r);
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);  // reads absent at once for look-ups
    Frame();
    EXPECT_EQ(Take(), (Calls{"r.OnDisable", "r.OnDestroy"}));
    // The slot in the node is released too, and not just hidden from look-ups as it was before the
    // frame.
    EXPECT_EQ(n->ComponentCount(), 0u);
}

TEST_F(LifecycleTest, TemplateIsCompleteBeforeAnyAwake) {
    class Finder : public Component {
      public:
        // The second child is created after the first, so it is found only if no Awake runs until
        // the whole template has been built.
        void Awake() override { sibling = GetNode().Parent()->FindChild("second") != nullptr; }
        bool sibling = false;
    };
    Prefabs::Register("pair", [](Node& root) {
        root.CreateChild("first")->AddComponent<Finder>();
        root.CreateChild("second")->AddComponent<Recorder>("second");
    });
    Node* made = Prefabs::Instantiate("pair", nullptr, {1, 2, 3});
    EXPECT_TRUE(made->Find("first")->GetComponent<Finder>()->sibling);
    EXPECT_EQ(made->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(Take(), (Calls{"second.Awake", "second.OnEnable"}));
    EXPECT_THROW(Prefabs::Instantiate("no such template"), std::runtime_error);
}

// --- look-ups ------------------------------------------------------------

struct IMarker {
    // Not derived from Component, so finding components by this interface depends on the real type
    // of the object.
    virtual ~IMarker() = default;
    virtual int Id() const = 0;
};
class Marked : public Component, public IMarker {
  public:
    explicit Marked(int id) : id_(id) {}
    int Id() const override { return id_; }

  private:
    int id_;
};

TEST_F(LifecycleTest, LookUpsWalkTheHierarchyInOrder) {
    Node* root = CreateNode("root");
    root->AddComponent<Marked>(1);
    Node* a = root->CreateChild("a");
    a->AddComponent<Marked>(2);
    Node* a1 = a->CreateChild("a1");
    a1->AddComponent<Marked>(3);
    Node* b = root->CreateChild("b");
    b->AddComponent<Marked>(4);
    b->SetActive(false);

    auto ids = [](const std::vector<IMarker*>& v) {
        std::vector<int> out;
        for (auto* m : v)
            out.push_back(m->Id());
        return out;
    };
    EXPECT_EQ(ids(root->GetComponentsInChildren<IMarker>()), (std::vector<int>{1, 2, 3}));
    // Depth first, parents before children: root 1, a 2, a1 3, b 4. Going level by level would
    // give 1, 2, 4, 3. The flag also lets in b, which is inactive.
    EXPECT_EQ(ids(root->GetComponentsInChildren<IMarker>(true)), (std::vector<int>{1, 2, 3, 4}));
    // The upward search begins at the node itself, so a1 finds its own marker; bare has none and
    // goes on to its parent.
    EXPECT_EQ(a1->GetComponentInParent<IMarker>()->Id(), 3);
    EXPECT_EQ(a1->GetComponentInParent<Marked>()->Id(), 3);
    Node* bare = a1->CreateChild("bare");
    EXPECT_EQ(bare->GetComponentInParent<IMarker>()->Id(), 3);
    EXPECT_EQ(b->GetComponentInParent<IMarker>()->Id(), 1);  // the inactive node itself is skipped
    EXPECT_EQ(b->GetComponentInParent<IMarker>(true)->Id(), 4);
    EXPECT_EQ(root->GetComponentInChildren<IMarker>()->Id(), 1);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    Node* p = CreateNode("p");
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    Node* c = CreateNode("c");
    c->SetPosition({10, 0, 5});
    // The world pose is kept, so the local one has to be worked out anew from the parent's
    // position and rotation.
    c->SetParent(p);
    EXPECT_NEAR(glm::distance(c->Position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    // Yaw 90 turns the parent's forward to +x, so the child's local +z offset lies on -x.
    EXPECT_NEAR(c->LocalPosition().x, -5.0f, 1e-4f);
    EXPECT_NEAR(p->Forward().x, 1.0f, 1e-5f);
}

TEST(EulerTest, RoundTripsInZxyOrder) {
    const std::vector<glm::vec3> cases = {{0, 0, 0},  {30, 0, 0},    {0, 45, 0},
                                          {0, 0, 60}, {10, 200, 30}, {350, 10, 5}};
    for (const auto& e : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        const glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
        // Compares rotations and not angles, since different angles can mean the same rotation,
        // such as 350 and -10 degrees. The absolute value is needed because a quaternion and its
        // negative also describe one rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // The check above would accept other angles for the same rotation, so one plain yaw is
    // compared directly.
    EXPECT_NEAR(QuatToEuler(EulerToQuat({0, 45, 0})).y, 45.0f, 1e-3f);
}

}  // namespace

namespace {

// Only components that override a hook are visited for it; overrides anywhere in a
// hierarchy still run.
TEST(UpdatePhasesTest, OverridesAnywhereInAHierarchyRun) {
    struct Base : engine::Component {
        void Update() override { ++baseUpdates; }
        int baseUpdates = 0;
    };
    struct Derived : Base {
        void Update() override {
            // Calls the base version explicitly, so both counters rise by one each frame and a
            // hook visited twice would show as 6.
            Base::Update();
            ++derivedUpdates;
        }
        void LateUpdate() override { ++lateUpdates; }
        int derivedUpdates = 0;
        int lateUpdates = 0;
    };
    // Overrides nothing itself. Its hooks must still be found through Derived, so looking only at
    // the most derived class would miss them.
    struct Inherits : Derived {};
    // Has no hooks of its own and sits in the scene while the others are updated.
    struct Quiet : engine::Component {};

    engine::App app;
    auto* d = engine::CreateNode("d")->AddComponent<Derived>();
    auto* i = engine::CreateNode("i")->AddComponent<Inherits>();
    engine::CreateNode("q")->AddComponent<Quiet>();
    for (int f = 0; f < 3; ++f)
        app.Tick(app.FrameStep());
    EXPECT_EQ(d->baseUpdates, 3);
    EXPECT_EQ(d->derivedUpdates, 3);
    EXPECT_EQ(d->lateUpdates, 3);
    EXPECT_EQ(i->derivedUpdates, 3);
    EXPECT_EQ(i->lateUpdates, 3);
}

}  // namespace
