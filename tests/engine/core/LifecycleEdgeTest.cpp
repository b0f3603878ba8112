/*
 * Drives an App frame by frame through the corner cases of the component lifecycle: adding,
 * disabling and destroying from inside hooks, reactivation, time scaling, scene loads, routines
 * and shutdown. Recording components append their hook calls to one global log, and the tests
 * count entries in it. Nodes are made by free functions that work on the current App, so an App
 * has to exist first; the fixture holds one. Most effects of a destroy or a load are checked after
 * a further frame, since that is when they are carried out.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Every hook appends "<name>.<Hook>" here.
std::vector<std::string> g_log;

// Subclasses that override a hook call the Rec version first, so the call is still logged before
// they do anything unusual.
class Rec : public Component {
  public:
    explicit Rec(std::string n) : n_(std::move(n)) {}
    void Awake() override { g_log.push_back(n_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(n_ + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(n_ + ".OnDisable"); }
    void Start() override { g_log.push_back(n_ + ".Start"); }
    void Update() override { g_log.push_back(n_ + ".Update"); }
    void OnDestroy() override { g_log.push_back(n_ + ".OnDestroy"); }
    std::string n_;
};

class LifecycleEdgeTest : public ::testing::Test {
  protected:
    // The log is global and outlives the fixture's App, which is destroyed after the test body.
    // Clearing it here drops whatever that shutdown logged for the previous test.
    void SetUp() override { g_log.clear(); }
    // One step is 1/60 s of real time, so 60 frames make a second; the game time they cover also
    // depends on the time scale.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }
    int Count(const std::string& s) {
        return static_cast<int>(std::count(g_log.begin(), g_log.end(), s));
    }
    App app;
};

TEST_F(LifecycleEdgeTest, ComponentAddedInAwakeStartsAndUpdatesInTheSameFrame) {
    class A : public Rec {
      public:
        A() : Rec("a") {}
        void Awake() override {
            Rec::Awake();
            GetNode().AddComponent<Rec>("b");
        }
    };
    Node* n = CreateNode("n");
    // The node is active, so Awake runs inside this call and b already exists before the first
    // frame begins. That is why b can start and update in that frame.
    n->AddComponent<A>();
    Frames();
    EXPECT_EQ(Count("b.Start"), 1);
    EXPECT_EQ(Count("b.Update"), 1);
    EXPECT_EQ(Count("a.Update"), 1);
}

TEST_F(LifecycleEdgeTest, ParentAndChildDestroyedInOneFrameEachTearDownOnce) {
    Node* p = CreateNode("p");
    p->AddComponent<Rec>("p");
    Node* c = p->CreateChild("c");
    c->AddComponent<Rec>("c");
    Frames();
    // Child first, then parent, and the other order further down. Either way the child is reached
    // twice, by its own request and through its parent, and must still get one OnDestroy.
    Destroy(c);
    Destroy(p);
    Frames();
    EXPECT_EQ(Count("p.OnDestroy"), 1);
    EXPECT_EQ(Count("c.OnDestroy"), 1);
    g_log.clear();
    Node* p2 = CreateNode("p2");
    p2->AddComponent<Rec>("p2");
    Node* c2 = p2->CreateChild("c2");
    c2->AddComponent<Rec>("c2");
    Frames();
    Destroy(p2);
    Destroy(c2);
    Frames();
    EXPECT_EQ(Count("p2.OnDestroy"), 1);
    EXPECT_EQ(Count("c2.OnDestroy"), 1);
}

TEST_F(LifecycleEdgeTest, DestroyRequestedInsideOnDestroyRunsInTheSameFrameEnd) {
    Node* other = CreateNode("o");
    other->AddComponent<Rec>("o");
    class D : public Rec {
      public:
        D(Node* o) : Rec("d"), o_(o) {}
        void OnDestroy() override {
            Rec::OnDestroy();
            // Both requests arrive while the frame end is already working through its destroys.
            // The first must still be served in the same pass; the second names the node being
            // torn down and must not start it again.
            Destroy(o_);
            Destroy(&GetNode());
        }
        Node* o_;
    };
    Node* n = CreateNode("n");
    n->AddComponent<D>(other);
    Frames();
    Destroy(n);
    Frames();
    EXPECT_EQ(Count("o.OnDestroy"), 1);
    EXPECT_EQ(Count("d.OnDestroy"), 1);
    EXPECT_EQ(app.Scenes().ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleEdgeTest, DisabledInAwakeGetsOnEnableAndStartOnlyWhenEnabled) {
    class A : public Rec {
      public:
        A() : Rec("a") {}
        void Awake() override {
            Rec::Awake();
            // Awake has already run by now, but OnEnable has not, so disabling here holds back
            // both OnEnable and Start until the component is enabled.
            SetEnabled(false);
        }
    };
    Node* n = CreateNode("n");
    auto* a = n->AddComponent<A>();
    Frames();
    EXPECT_EQ(Count("a.OnEnable"), 0);
    EXPECT_EQ(Count("a.Start"), 0);
    a->SetEnabled(true);
    Frames();
    EXPECT_EQ(Count("a.OnEnable"), 1);
    EXPECT_EQ(Count("a.Start"), 1);
    EXPECT_EQ(Count("a.Update"), 1);
    // Compares the positions of the first Start and the first Update in the log, as the counts
    // above say nothing about order.
    EXPECT_LT(std::find(g_log.begin(), g_log.end(), "a.Start") - g_log.begin(),
              std::find(g_log.begin(), g_log.end(), "a.Update") - g_log.begin());
}

TEST_F(LifecycleEdgeTest, ReactivationEnablesAgainButNeverAwakesOrStartsTwice) {
    Node* n = CreateNode("n");
    Node* c = n->CreateChild("c");
    c->AddComponent<Rec>("c");
    Frames();
    n->SetActive(false);
    Frames();
    n->SetActive(true);
    Frames();
    EXPECT_EQ(Count("c.Awake"), 1);
    EXPECT_EQ(Count("c.Start"), 1);
    EXPECT_EQ(Count("c.OnEnable"), 2);
    EXPECT_EQ(Count("c.OnDisable"), 1);
    // Of the three frames the middle one ran with the parent inactive, so c updated in the first
    // and the third.
    EXPECT_EQ(Count("c.Update"), 2);
}

TEST_F(LifecycleEdgeTest, ComponentOnAnInactiveNodeStaysAsleepEvenWhenDestroyed) {
    Node* n = CreateNode("n");
    n->SetActive(false);
    n->AddComponent<Rec>("x");
    Frames();
    EXPECT_TRUE(g_log.empty());
    Destroy(n);
    Frames();
    // OnDestroy is the counterpart of Awake: a component that never awoke does not get it.
    EXPECT_EQ(Count("x.OnDestroy"), 0);
}

TEST_F(LifecycleEdgeTest, DestroyedObjectsLeaveLookUpsAtOnceAndRefsAtTheFrameEnd) {
    Node* n = CreateNode("n");
    auto* r = n->AddComponent<Rec>("r");
    Ref<Rec> ref(r);
    Ref<Node> nref(n);
    Destroy(r);
    // A destroyed component is hidden from look-ups at once, but the object lives until the frame
    // end, so the Ref stays valid until then.
    EXPECT_EQ(n->GetComponent<Rec>(), nullptr);
    EXPECT_TRUE(ref);
    Frames();
    EXPECT_FALSE(ref);
    // Destroying a component leaves its node alone.
    EXPECT_TRUE(nref);
    Destroy(n);
    Frames();
    EXPECT_FALSE(nref);
    EXPECT_EQ(nref.Get(), nullptr);
}

TEST_F(LifecycleEdgeTest, DestroyedInStartNeverUpdates) {
    class A : public Rec {
      public:
        A() : Rec("a") {}
        void Start() override {
            Rec::Start();
            // The Update of this same frame is still to come and has to be skipped; the object
            // itself is torn down at the frame end.
            Destroy(this);
        }
    };
    CreateNode("n")->AddComponent<A>();
    Frames(3);
    EXPECT_EQ(Count("a.Update"), 0);
    EXPECT_EQ(Count("a.OnDestroy"), 1);
}

TEST_F(LifecycleEdgeTest, TemplateInactiveChildAwakesOnActivation) {
    Prefabs::Register("t", [](Node& root) {
        root.AddComponent<Rec>("root");
        Node* c = root.CreateChild("c");
        c->AddComponent<Rec>("child");
        c->SetActive(false);
    });
    Node* r = Prefabs::Instantiate("t", nullptr, {1, 2, 3});
    // Instantiate awakes the active part of the template before it returns, with no frame in
    // between. The child was made inactive while the template was being built, so it is left
    // asleep.
    EXPECT_EQ(Count("root.Awake"), 1);
    EXPECT_EQ(Count("child.Awake"), 0);
    EXPECT_EQ(r->Position(), glm::vec3(1, 2, 3));
    r->Find("c")->SetActive(true);
    EXPECT_EQ(Count("child.Awake"), 1);
    // The template registry is static and not part of the App, so an entry left in it would carry
    // over into later tests.
    Prefabs::Clear();
}

TEST_F(LifecycleEdgeTest, FixedStepsFollowTheTimeScale) {
    class Fx : public Component {
      public:
        void FixedUpdate() override { ++n; }
        int n = 0;
    };
    auto* f = CreateNode("f")->AddComponent<Fx>();
    Frames(120);
    // 120 frames of 1/60 s are 2 s of game time, which holds 100 fixed steps of 0.02 s. At half
    // scale the next 120 frames give 1 s and 50 steps more, and at scale zero none.
    EXPECT_EQ(f->n, 100);
    Time::SetTimeScale(0.5f);
    Frames(120);
    EXPECT_EQ(f->n, 150);
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(f->n, 150);
    EXPECT_EQ(Time::FrameCount(), 360);
    // Unscaled time counts all 360 frames, 6 s. Scaled time adds 2 s, 1 s and 0 s.
    EXPECT_NEAR(Time::UnscaledTime(), 6.0, 1e-4);
    EXPECT_NEAR(Time::TimeSinceStart(), 3.0, 1e-4);
}

TEST_F(LifecycleEdgeTest, DeactivatedInAwakeHoldsBackTheRestUntilActivated) {
    class A : public Rec {
      public:
        A() : Rec("a") {}
        void Awake() override {
            Rec::Awake();
            GetNode().SetActive(false);
        }
    };
    Node* n = CreateNode("n");
    n->AddComponent<A>();
    // The Awake of a has just switched the node off, so b joins an inactive node and sleeps until
    // the node is activated.
    n->AddComponent<Rec>("b");
    Frames();
    EXPECT_EQ(Count("a.OnEnable"), 0);
    EXPECT_EQ(Count("b.Awake"), 0);
    n->SetActive(true);
    Frames();
    // Activation gives a its outstanding OnEnable without a second Awake.
    EXPECT_EQ(Count("a.Awake"), 1);
    EXPECT_EQ(Count("a.OnEnable"), 1);
    EXPECT_EQ(Count("b.Awake"), 1);
}

TEST_F(LifecycleEdgeTest, PersistentNodeKeepsUpdatingAcrossALoad) {
    app.Scenes().SetBuildList({{"A", [](Scene& s) { s.CreateNode("a")->AddComponent<Rec>("a"); }},
                               {"B", [](Scene& s) { s.CreateNode("b")->AddComponent<Rec>("b"); }}});
    app.Scenes().LoadSceneImmediate(0);
    Node* keep = CreateNode("keep");
    keep->AddComponent<Rec>("keep");
    // Takes the node out of the reach of scene loads. Without it keep would be destroyed along
    // with a when scene B replaces scene A.
    DontDestroyOnLoad(keep);
    Ref<Node> kref(keep);
    Frames();
    app.Scenes().LoadScene(1);
    Frames();
    EXPECT_TRUE(kref);
    EXPECT_EQ(Count("a.OnDestroy"), 1);
    EXPECT_EQ(Count("keep.OnDestroy"), 0);
    // Cleared so that the next frame is counted alone: one Update each for the survivor and for
    // the new scene's component.
    g_log.clear();
    Frames();
    EXPECT_EQ(Count("keep.Update"), 1);
    EXPECT_EQ(Count("b.Update"), 1);
    EXPECT_EQ(app.Scenes().ActiveScene().BuildIndex(), 1);
}

class Waiter : public Component {
  public:
    Routine Inner() {
        // Seconds waits on game time and stands still at time scale zero; RealSeconds further down
        // goes on regardless.
        co_await Seconds(0.5);
        ++inner;
        co_await RealSeconds(0.5);
        ++inner;
    }
    Routine Outer() {
        // Awaiting a routine suspends this one until Inner has run to its end, so outer stays 0
        // until inner is 2.
        co_await Inner();
        ++outer;
        co_await Until([this] { return flag; });
        ++outer;
    }
    Routine KillSelf() {
        co_await NextFrame();
        // The component dies at the end of this frame, and the routine it owns ends with it, so
        // the wait below is never resumed.
        Destroy(this);
        co_await NextFrame();
        ++outer;
    }
    int inner = 0, outer = 0;
    bool flag = false;
};

TEST_F(LifecycleEdgeTest, NestedRoutineWaitsOnGameAndRealTime) {
    auto* r = CreateNode("r")->AddComponent<Waiter>();
    r->StartRoutine(r->Outer());
    Time::SetTimeScale(0.0f);
    // A full second of real time passes here, twice the wait, but no game time.
    Frames(60);
    EXPECT_EQ(r->inner, 0);
    Time::SetTimeScale(1.0f);
    // Half a second is 30 frames, and one more leaves room for rounding. The second half-second is
    // real time, so it runs out below although the scale is zero again.
    Frames(31);
    EXPECT_EQ(r->inner, 1);
    Time::SetTimeScale(0.0f);
    Frames(31);
    EXPECT_EQ(r->inner, 2);
    EXPECT_EQ(r->outer, 1);
    r->flag = true;
    Frames();
    // The flag is seen on the next frame, Outer runs off its end, and no routine may be left
    // registered.
    EXPECT_EQ(r->outer, 2);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(LifecycleEdgeTest, DeactivationEndsNestedRoutinesAndSelfDestroyEndsItsOwn) {
    auto* r = CreateNode("r")->AddComponent<Waiter>();
    r->StartRoutine(r->Outer());
    // Ten frames are a sixth of a second, so the routine is still inside its first wait when the
    // node is switched off.
    Frames(10);
    r->GetNode().SetActive(false);
    r->GetNode().SetActive(true);
    // Well past the half second. An inner of 0 shows that switching the node back on did not
    // revive the routine.
    Frames(200);
    EXPECT_EQ(r->inner, 0);
    auto* k = CreateNode("k")->AddComponent<Waiter>();
    k->StartRoutine(k->KillSelf());
    Frames(5);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST(HeadlessRunTest, TwoSecondsAreOneHundredTwentyFrames) {
    App app;
    app.RunHeadless(2.0);
    EXPECT_EQ(app.Frames(), 120);
    // Compared exactly, so simulated time must not pick up rounding error from adding up 120 steps
    // of 1/60 s.
    EXPECT_EQ(app.SimulatedSeconds(), 2.0);
}

}  // namespace

namespace {

// DestroyImmediate from inside a teardown, on the node being torn down or on one of its
// ancestors: the outer teardown owns the subtree and frees it once, after every hook ran.
TEST_F(LifecycleEdgeTest, DestroyImmediateInsideATeardownOfTheSameSubtree) {
    class Freer : public Rec {
      public:
        Freer(std::string n, Node* victim) : Rec(std::move(n)), victim_(victim) {}
        void OnDestroy() override {
            Rec::OnDestroy();
            SceneManager::Get().DestroyImmediate(victim_);
        }
        Node* victim_;
    };
    Node* parent = CreateNode("p");
    parent->AddComponent<Rec>("p");
    Node* child = parent->CreateChild("c");
    child->AddComponent<Freer>("c", parent);  // frees its own parent
    // Placed after the freeing component on the same node, so its OnDestroy is still due when the
    // nested call comes in. Freeing the subtree at that point would lose the hook and leave the
    // outer teardown on dead memory.
    child->AddComponent<Rec>("c2");
    Node* self = CreateNode("s");
    self->AddComponent<Freer>("s", self);  // frees its own node
    self->AddComponent<Rec>("s2");
    Frames();
    Destroy(parent);
    Destroy(self);
    Frames();
    for (const char* name : {"p", "c", "c2", "s", "s2"})
        EXPECT_EQ(Count(std::string(name) + ".OnDestroy"), 1) << name;
    EXPECT_EQ(app.Scenes().ActiveScene().RootCount(), 0u);
    // No live component may be left over, not even one whose node went during a nested call.
    EXPECT_EQ(app.Scenes().LiveComponentCount(), 0u);
}

}  // namespace

namespace {

TEST(AppTeardownTest, PersistentRootsThatDestroyEachOtherOnShutdownTearDownOnce) {
    // This test does not use the fixture, so it has to clear the log itself.
    g_log.clear();
    class Takes : public Rec {
      public:
        Takes(std::string n, Node* other) : Rec(std::move(n)), other_(other) {}
        void OnDestroy() override {
            Rec::OnDestroy();
            SceneManager::Get().DestroyImmediate(other_.Get());
        }
        // A Ref and not a raw pointer, because a may already be gone when b is torn down. Get()
        // then gives null instead of a dangling address.
        Ref<Node> other_;
    };
    {
        // The App lives in a block of its own so that its destructor, which tears down the
        // persistent roots, has finished before the counts are read.
        App app;
        Node* a = CreateNode("a");
        a->AddComponent<Rec>("a");
        Node* b = CreateNode("b");
        b->AddComponent<Takes>("b", a);
        DontDestroyOnLoad(a);
        DontDestroyOnLoad(b);
        app.Tick(app.FrameStep());
    }
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.OnDestroy"), 1);
}

}  // namespace
