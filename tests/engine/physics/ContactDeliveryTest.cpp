// Contact callbacks come after the step: their order, what they see, and what they may do
// to the world (destroy, disable, move) without harm to the events still to come.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "PhysicsFixture.h"

namespace velmora_test {
namespace {

using namespace engine;

// Every callback its node receives, as "<node> <what> <other node>", into a shared log.
struct EventLog : Component {
    explicit EventLog(std::vector<std::string>* log) : log(log) {}
    std::vector<std::string>* log;
    Collision lastCollision;

    void Note(const char* what, const Collider& other) {
        log->push_back(GetNode().Name() + " " + what + " " + other.GetNode().Name());
    }
    // Reads through every pointer it is given, so that a stale one is a sanitizer's finding.
    void Note(const char* what, const Collision& c) {
        EXPECT_TRUE(c.thisCollider->NodePtr() == NodePtr() ||
                    c.thisCollider->AttachedRigidbody()->NodePtr() == NodePtr());
        if (c.rigidbody) {
            const Rigidbody* now = c.collider->AttachedRigidbody();
            EXPECT_EQ(c.rigidbody->NodePtr(), now ? now->NodePtr() : nullptr);
        }
        Note(what, *c.collider);
    }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note("enter", c);
    }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(Collider& other) override { Note("t-enter", other); }
    void OnTriggerStay(Collider& other) override { Note("t-stay", other); }
    void OnTriggerExit(Collider& other) override { Note("t-exit", other); }
};

// On the first enter it hears of, does one thing to the world.
enum class Act {
    DestroyOtherBody,
    DestroyOwnNode,
    DestroyOtherCollider,
    DisableOther,
    DestroyOtherRigidbody
};

struct Wrecker : Component {
    Wrecker(Act act, std::vector<std::string>* log) : act(act), log(log) {}
    Act act;
    std::vector<std::string>* log;
    bool done = false;

    void Hit(Collider& other) {
        if (done)
            return;
        done = true;
        log->push_back(GetNode().Name() + " wrecks " + other.GetNode().Name());
        auto& scenes = SceneManager::Get();
        switch (act) {
            case Act::DestroyOtherBody:
                scenes.DestroyImmediate(other.AttachedRigidbody()
                                            ? other.AttachedRigidbody()->NodePtr()
                                            : other.NodePtr());
                break;
            case Act::DestroyOwnNode:
                scenes.DestroyImmediate(NodePtr());
                break;
            case Act::DestroyOtherCollider:
                scenes.DestroyImmediate(&other);
                break;
            case Act::DisableOther:
                other.SetEnabled(false);
                break;
            case Act::DestroyOtherRigidbody:
                scenes.DestroyImmediate(other.AttachedRigidbody());
                break;
        }
    }
    void OnCollisionEnter(const Collision& c) override { Hit(*c.collider); }
    void OnTriggerEnter(Collider& other) override { Hit(other); }
};

bool Mentions(const std::vector<std::string>& log, const std::string& name) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        std::istringstream words(line);
        std::string w;
        while (words >> w)
            if (w == name)
                return true;
        return false;
    });
}

class ContactDeliveryTest : public PhysicsTest {
  protected:
    ContactDeliveryTest() { Physics::SetAutoSimulation(false); }
    ~ContactDeliveryTest() override { Physics::SetAutoSimulation(true); }
    void Step() { Physics::Simulate(kStep); }
};

// Two boxes side by side, K made before W, and a ball whose body node ("Ball") carries its
// collider on a child ("Shell") straddling the seam: it enters both in the first step, the
// pair (K, Shell) before (W, Shell). The boxes are solid or trigger volumes.
struct Scene {
    Node* k;
    Node* w;
    Node* ball;
    Node* shell;
};

TEST_F(ContactDeliveryTest, AWreckingCallbackLeavesLaterEventsOnlyForWhatIsStillThere) {
    struct Case {
        const char* name;
        bool onShell;  // the wrecker sits on the ball's collider node, else on K
        Act act;
        // The first step's log, "E" for the enter callback's name.
        std::vector<std::string> first;
        const char* gone;  // a node no later event may mention (null: none)
    };
    const Case cases[] = {
        {"K destroys the ball", false, Act::DestroyOtherBody, {"K wrecks Shell"}, "Shell"},
        {"K destroys itself",
         false,
         Act::DestroyOwnNode,
         {"K wrecks Shell", "W E Shell", "Shell E W", "Ball E W"},
         "K"},
        {"K destroys the ball's collider",
         false,
         Act::DestroyOtherCollider,
         {"K wrecks Shell"},
         "Shell"},
        {"K disables the ball's collider", false, Act::DisableOther, {"K wrecks Shell"}, "Shell"},
        // The collider stays, static now: only its own node hears the rest of the step.
        {"K takes the ball's body away",
         false,
         Act::DestroyOtherRigidbody,
         {"K wrecks Shell", "K E Shell", "Shell E K", "W E Shell", "Shell E W"},
         nullptr},
        // The body's node, a receiver of the same callback, must not hear of a collider
        // that is gone.
        {"the collider's node destroys itself",
         true,
         Act::DestroyOwnNode,
         {"K E Shell", "Shell wrecks K"},
         "Shell"},
        {"the ball destroys K",
         true,
         Act::DestroyOtherBody,
         {"K E Shell", "Shell wrecks K", "W E Shell", "Shell E W", "Ball E W"},
         "K"},
    };
    for (bool trigger : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (trigger ? ", trigger volumes" : ", solids"));
            std::vector<std::string> log;
            Scene s{};
            s.k = StaticBox("K", {-1, -0.5f, 0}, {2, 1, 2});
            s.w = StaticBox("W", {1, -0.5f, 0}, {2, 1, 2});
            s.ball = CreateNode("Ball");
            s.ball->SetPosition({0, 0.4f, 0});
            s.shell = s.ball->CreateChild("Shell");
            s.shell->AddComponent<SphereCollider>(0.5f);
            auto* body = s.ball->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            for (Node* box : {s.k, s.w})
                box->GetComponent<Collider>()->SetIsTrigger(trigger);
            (c.onShell ? s.shell : s.k)->AddComponent<Wrecker>(c.act, &log);
            for (Node* n : {s.k, s.w, s.shell, s.ball})
                n->AddComponent<EventLog>(&log);
            auto* kLog = s.k->GetComponent<EventLog>();
            const Ref<Node> left[] = {s.k, s.w, s.ball};

            Step();

            std::vector<std::string> expected;
            for (std::string line : c.first) {
                if (const auto at = line.find(" E "); at != std::string::npos)
                    line.replace(at + 1, 1, trigger ? "t-enter" : "enter");
                expected.push_back(line);
            }
            EXPECT_EQ(log, expected);
            if (c.act == Act::DestroyOtherRigidbody && !trigger) {
                EXPECT_EQ(kLog->lastCollision.rigidbody, nullptr)
                    << "the body taken away by an earlier receiver is not passed on";
            }

            log.clear();
            for (int i = 0; i < 5; ++i)
                Step();
            if (c.gone) {
                EXPECT_FALSE(Mentions(log, c.gone)) << log.front();
            }

            for (const Ref<Node>& n : left)
                if (n)
                    SceneManager::Get().DestroyImmediate(n.Get());
            Step();
        }
    }
}

TEST_F(ContactDeliveryTest, CallbacksSeeTheBodiesWhereTheStepLeftThem) {
    // Where each callback found its own body's node, and the other's.
    struct Watcher : Component {
        glm::vec3 own{NAN}, other{NAN};
        void Saw(const Collider& o) {
            own = GetNode().Position();
            other = o.AttachedRigidbody() ? o.AttachedRigidbody()->GetNode().Position()
                                          : glm::vec3(NAN);
        }
        void OnCollisionEnter(const Collision& c) override { Saw(*c.collider); }
        void OnTriggerEnter(Collider& o) override { Saw(o); }
    };
    Ground();
    // A fast ball entering a gate and a ball falling on the ground: both move within the
    // step that finds the contact.
    Node* gate = CreateNode("Gate");
    gate->SetPosition({0, 5, 3});
    gate->AddComponent<BoxCollider>(glm::vec3(4, 4, 0.5f))->SetIsTrigger(true);
    Rigidbody* runner = Body<SphereCollider>("Runner", {0, 5, 0}, 0.4f);
    runner->SetUseGravity(false);
    runner->SetVelocity({0, 0, 10});
    Rigidbody* faller = Body<SphereCollider>("Faller", {6, 3, 0}, 0.5f);
    auto* gateSaw = gate->AddComponent<Watcher>();
    auto* runnerSaw = runner->GetNode().AddComponent<Watcher>();
    auto* fallerSaw = faller->GetNode().AddComponent<Watcher>();

    for (int i = 0; i < 100 && (std::isnan(runnerSaw->own.x) || std::isnan(fallerSaw->own.x));
         ++i) {
        const glm::vec3 runnerBefore = runner->GetNode().Position();
        const glm::vec3 fallerBefore = faller->GetNode().Position();
        const bool runnerHad = !std::isnan(runnerSaw->own.x);
        const bool fallerHad = !std::isnan(fallerSaw->own.x);
        Step();
        if (!runnerHad && !std::isnan(runnerSaw->own.x)) {
            EXPECT_NE(runnerSaw->own, runnerBefore) << "it moved in that step";
            EXPECT_EQ(runnerSaw->own, runner->GetNode().Position());
            EXPECT_EQ(gateSaw->other, runner->GetNode().Position());
        }
        if (!fallerHad && !std::isnan(fallerSaw->own.x)) {
            EXPECT_NE(fallerSaw->own, fallerBefore) << "it moved in that step";
            EXPECT_EQ(fallerSaw->own, faller->GetNode().Position());
        }
    }
    EXPECT_FALSE(std::isnan(runnerSaw->own.x)) << "the runner never reached the gate";
    EXPECT_FALSE(std::isnan(fallerSaw->own.x)) << "the faller never landed";
}

TEST_F(ContactDeliveryTest, ABodyMovedByACallbackGoesWhereItWasPut) {
    struct Teleporter : Component {
        void OnTriggerEnter(Collider& other) override {
            other.AttachedRigidbody()->GetNode().SetPosition({100, 5, 0});
        }
    };
    Node* gate = CreateNode("Gate");
    gate->SetPosition({0, 5, 3});
    gate->AddComponent<BoxCollider>(glm::vec3(4, 4, 0.5f))->SetIsTrigger(true);
    gate->AddComponent<Teleporter>();
    Rigidbody* runner = Body<SphereCollider>("Runner", {0, 5, 0}, 0.4f);
    runner->SetUseGravity(false);
    runner->SetVelocity({0, 0, 10});
    auto* log = runner->GetNode().AddComponent<ContactRecorder>();

    int steps = 0;
    while (log->triggerEnter == 0 && steps++ < 100)
        Step();
    ASSERT_EQ(log->triggerEnter, 1);
    EXPECT_EQ(runner->GetNode().Position(), glm::vec3(100, 5, 0));
    Step();
    // It carries on from there at its own speed; the gate it left says goodbye.
    EXPECT_NEAR(runner->GetNode().Position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(runner->GetNode().Position().z, 10.0f * kStep, 1e-3f);
    EXPECT_EQ(log->triggerExit, 1);
}

TEST_F(ContactDeliveryTest, EventsGoOutPairByPairInTheOrderTheCollidersWereMade) {
    std::vector<std::string> log;
    Node* ground = Ground();
    ground->AddComponent<EventLog>(&log);
    Node* zone = CreateNode("Zone");
    zone->SetPosition({3, 0.5f, 0});
    zone->AddComponent<BoxCollider>(glm::vec3(2))->SetIsTrigger(true);
    zone->AddComponent<EventLog>(&log);
    std::vector<Rigidbody*> balls;
    for (const char* name : {"A", "B", "C"}) {
        const float x = static_cast<float>(balls.size()) * 3.0f;
        balls.push_back(Body<SphereCollider>(name, {x, 0.5f, 0}, 0.5f));
        balls.back()->GetNode().AddComponent<EventLog>(&log);
    }

    Step();
    // Pairs by their colliders' creation order, the one made first hearing first.
    EXPECT_EQ(log, (std::vector<std::string>{"Ground enter A", "A enter Ground", "Ground enter B",
                                             "B enter Ground", "Ground enter C", "C enter Ground",
                                             "Zone t-enter B", "B t-enter Zone"}));

    // B leaves the ground and the zone while A and C stay: the exits keep their pairs'
    // places among the stays.
    balls[1]->GetNode().SetPosition({3, 20, 30});
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Ground stay A", "A stay Ground", "Ground exit B",
                                             "B exit Ground", "Ground stay C", "C stay Ground",
                                             "Zone t-exit B", "B t-exit Zone"}));

    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Ground stay A", "A stay Ground", "Ground stay C",
                                             "C stay Ground"}));
}

TEST_F(ContactDeliveryTest, AStepAskedForByACallbackIsNotTaken) {
    struct Stepper : Component {
        int calls = 0;
        void OnTriggerStay(Collider&) override {
            ++calls;
            Physics::Simulate(0.02f);
        }
    };
    Node* zone = CreateNode("Zone");
    zone->AddComponent<BoxCollider>(glm::vec3(3))->SetIsTrigger(true);
    auto* stepper = zone->AddComponent<Stepper>();
    Rigidbody* b = Body<SphereCollider>("Ball", {0, 0, 0}, 0.5f);
    b->SetUseGravity(false);
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ(stepper->calls, 3) << "one stay a step, the enter's step aside";
}

}  // namespace
}  // namespace velmora_test
