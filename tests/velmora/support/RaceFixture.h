#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/app/App.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace velmora {
class EnemyController;
class PlayerController;
class UnitController;
struct RespawnUnitEvent;
}  // namespace velmora

namespace velmora::test {

// Stands in for the course's respawn manager: a racer comes back at its platform's
// respawn point plus 2 × a random point on the unit sphere.
class FixtureRespawner : public engine::Component {
  public:
    std::vector<glm::vec3> respawnPoints;  // by platform index
    int respawns = 0;
    std::vector<int> platformIndices;

    void Awake() override;
    void OnDestroy() override;

  private:
    void RespawnUnit(RespawnUnitEvent data);
};

// A headless app with real physics and a few tagged boxes to race on.
class RaceFixture {
  public:
    explicit RaceFixture(bool withRespawner = true);
    ~RaceFixture();

    engine::App app;
    FixtureRespawner* respawner = nullptr;  // absent when the test brings its own

    // A static box: its top face at topY, spanning z from zStart to zEnd.
    engine::Node* Platform(const std::string& name, float zStart, float zEnd, float width = 6.0f,
                           float topY = 0.0f);
    // A "Ground" wall across the course, standing on y = 0.
    engine::Node* Wall(float z, float height = 3.0f, float width = 6.0f);

    PlayerController* Player(const glm::vec3& position);
    EnemyController* Bot(const glm::vec3& position);

    void Frames(int count);
    void Seconds(double seconds);
    // Runs frames until the condition holds or the time runs out; false on time-out.
    template <class F>
    bool RunUntil(F condition, double maxSeconds) {
        const double end = app.SimulatedSeconds() + maxSeconds;
        while (app.SimulatedSeconds() < end) {
            if (condition())
                return true;
            app.Tick(app.FrameStep());
        }
        return condition();
    }

    // The start countdown has ended.
    void CountdownDone();
};

}  // namespace velmora::test
