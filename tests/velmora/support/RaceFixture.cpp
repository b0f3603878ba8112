/*
 * Builds a small physics world for tests and moves its time forward frame by frame. The
 * constructor resets shared standings and input state, registers the racer prefabs and adds the
 * managers; after that a test adds ground and racers and advances the app. Respawn requests arrive
 * as published events, which FixtureRespawner counts and answers by moving the racer.
 */
#include "RaceFixture.h"

#include "corvane/systems/input/InputManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/names/UnitsNamesManager.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/units/base/UnitController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/utilities/Tags.h"

namespace velmora::test {

using corvane::PubSubManager;

void FixtureRespawner::Awake() {
    PubSubManager::RegisterListener<RespawnUnitEvent>(this, &FixtureRespawner::RespawnUnit);
}

// Undoes the registration made in Awake, so that the event is not delivered to a destroyed
// component.
void FixtureRespawner::OnDestroy() {
    PubSubManager::UnregisterListener<RespawnUnitEvent>(this, &FixtureRespawner::RespawnUnit);
}

// An empty respawnPoints falls back to (0, 2, 0); otherwise PlatformIndex must be a valid index
// into it. The offset is 2 long in a random direction, so from the fallback the racer can come
// back anywhere from y = 0 to y = 4.
void FixtureRespawner::RespawnUnit(RespawnUnitEvent data) {
    ++respawns;
    platformIndices.push_back(data.PlatformIndex);
    const glm::vec3 point = respawnPoints.empty()
                                ? glm::vec3(0.0f, 2.0f, 0.0f)
                                : respawnPoints[static_cast<std::size_t>(data.PlatformIndex)];
    data.UnitController->GetNode().SetPosition(point + 2.0f * engine::Random::OnUnitSphere());
    data.UnitController->Respawn();
}

// app is a member and so exists before this body runs. The prefabs have to be registered before
// Player or Bot instantiates them, and respawner stays null when withRespawner is false.
RaceFixture::RaceFixture(bool withRespawner) {
    UIDistanceTraveledController::ResetData();
    if (auto* input = engine::InputSystem::Current())
        input->SetScreenSize(540, 960);
    corvane::InputManager::Reset();
    corvane::InputManager::Initialize();
    RacerPrefabs::Register();
    engine::Node* managers = engine::CreateNode("Managers");
    managers->AddComponent<UnitsNamesManager>();
    if (withRespawner)
        respawner = managers->AddComponent<FixtureRespawner>();
}

RaceFixture::~RaceFixture() = default;

engine::Node* RaceFixture::Platform(const std::string& name, float zStart, float zEnd, float width,
                                    float topY) {
    engine::Node* n = engine::CreateNode(name);
    const float length = zEnd - zStart;
    // The box is 2 thick, so its centre lies 1 below topY. From -5 to 50 the length is 55 and the
    // centre z 22.5.
    n->SetPosition(glm::vec3(0.0f, topY - 1.0f, zStart + length * 0.5f));
    n->SetTag(Tags::Ground);
    n->SetLayer(engine::Layers::NameToLayer("Ground"));
    n->AddComponent<engine::BoxCollider>(glm::vec3(width, 2.0f, length));
    return n;
}

engine::Node* RaceFixture::Wall(float z, float height, float width) {
    engine::Node* n = engine::CreateNode("Wall");
    n->SetPosition(glm::vec3(0.0f, height * 0.5f, z));
    n->SetTag(Tags::Ground);
    n->SetLayer(engine::Layers::NameToLayer("Ground"));
    n->AddComponent<engine::BoxCollider>(glm::vec3(width, height, 0.5f));
    return n;
}

PlayerController* RaceFixture::Player(const glm::vec3& position) {
    engine::Node* n = engine::Prefabs::Instantiate(RacerPrefabs::kPlayer, nullptr, position);
    return n->GetComponent<PlayerController>();
}

EnemyController* RaceFixture::Bot(const glm::vec3& position) {
    engine::Node* n = engine::Prefabs::Instantiate(RacerPrefabs::kEnemy, nullptr, position);
    return n->GetComponent<EnemyController>();
}

void RaceFixture::Frames(int count) {
    for (int i = 0; i < count; ++i)
        app.Tick(app.FrameStep());
}

void RaceFixture::Seconds(double seconds) {
    // Time advances in whole frames, so it can run over by part of a step. The 1e-9 keeps a
    // rounding error in the summed time from adding one more frame.
    const double end = app.SimulatedSeconds() + seconds - 1e-9;
    while (app.SimulatedSeconds() < end)
        app.Tick(app.FrameStep());
}

void RaceFixture::CountdownDone() {
    PubSubManager::Publish(TimerCountDoneEvent{});
}

}  // namespace velmora::test
