/*
 * Shared base for physics tests: it owns an app, installs a fixed set of layers, builds simple
 * static and dynamic nodes, and advances time in fixed steps. Tests build their nodes, attach
 * recorders, call Steps and read the counts, which are updated by callbacks during those ticks.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace velmora_test {

// Counts every contact callback its node receives; the shared log keeps their order.
struct ContactRecorder : engine::Component {
    explicit ContactRecorder(std::vector<std::string>* log = nullptr) : log(log) {}
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    engine::Collision lastEnter;
    engine::Collider* lastTrigger = nullptr;
    // Not owned and may be null, in which case only the counters change. Several recorders can
    // share one log, which must outlive the steps that write to it.
    std::vector<std::string>* log;

    void Note(const char* what, const engine::Collider& other) {
        if (log)
            log->push_back(GetNode().Name() + " " + what + " " + other.GetNode().Name());
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisionEnter;
        lastEnter = c;
        Note("enter", *c.collider);
    }
    // Stays are counted but not logged, so the log holds only enters and exits.
    void OnCollisionStay(const engine::Collision&) override { ++collisionStay; }
    void OnCollisionExit(const engine::Collision& c) override {
        ++collisionExit;
        Note("exit", *c.collider);
    }
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggerEnter;
        lastTrigger = &other;
        // The hyphen keeps trigger lines out of a search for " enter ".
        Note("trigger-enter", other);
    }
    void OnTriggerStay(engine::Collider&) override { ++triggerStay; }
    void OnTriggerExit(engine::Collider& other) override {
        ++triggerExit;
        Note("trigger-exit", other);
    }
};

// The layers these tests use, set as a game sets its own: through physics settings.
inline void UseTestLayers() {
    engine::PhysicsSettings s;
    s.layers = {"Default", "Ground", "Obstacle", "Ignore Unit", "Unit", "UnitBall"};
    // Pairs not listed here collide. The names must match entries in the layer list above.
    s.ignoreCollisions = {{"Ignore Unit", "Unit"}, {"UnitBall", "Unit"}};
    s.ApplyLayers();
}

class PhysicsTest : public ::testing::Test {
  protected:
    // The app member is constructed before this body runs, so layers are set after the app exists
    // and before a test creates nodes.
    PhysicsTest() { UseTestLayers(); }
    engine::App app;
    static constexpr float kStep = 0.02f;  // one fixed step per tick

    // Simulated time is n times 0.02 s, so 150 steps are 3 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(kStep);
    }
    engine::Node* StaticBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                            const char* layer = "Default") {
        engine::Node* n = engine::CreateNode(name);
        n->SetPosition(pos);
        n->SetLayer(engine::Layers::NameToLayer(layer));
        n->AddComponent<engine::BoxCollider>(size);
        return n;
    }
    engine::Node* Ground(float top = 0.0f, float half = 50.0f) {
        // The box is 1 high and centred half a unit below top, so its upper face lies at top: with
        // top = 0 it spans y from -1 to 0.
        engine::Node* g =
            StaticBox("Ground", {0, top - 0.5f, 0}, {2 * half, 1, 2 * half}, "Ground");
        g->SetTag("Ground");
        return g;
    }
    // A dynamic body with one collider, created before its body as a prefab would be.
    template <class C, class... A>
    engine::Rigidbody* Body(const std::string& name, const glm::vec3& pos, A&&... shape) {
        engine::Node* n = engine::CreateNode(name);
        n->SetPosition(pos);
        // The extra arguments go to the collider's constructor, such as 0.5f as a sphere's radius.
        n->AddComponent<C>(std::forward<A>(shape)...);
        return n->AddComponent<engine::Rigidbody>();
    }
};

}  // namespace velmora_test
