#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/platforms/FinishPlatform.h"
#include "velmora/course/platforms/FinishSpawnPoints.h"
#include "velmora/course/platforms/StartPlatform.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/course/spawning/UnitsRespawnManager.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/events/RespawnUnitEvent.h"
#include "velmora/events/RespawnUnitsOnFinishEvent.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyController.h"

namespace velmora {
namespace {

using corvane::PubSubManager;

engine::Node* Platform(const LevelPlatform& data, engine::Node* parent = nullptr) {
    return engine::Instantiate([&](engine::Node& n) { CoursePrefabs::BuildPlatform(n, data); },
                               data.prefab, parent, data.position);
}

LevelPlatform FinishData(int trampolines, int spots) {
    LevelPlatform p;
    p.type = PlatformType::Finish;
    p.prefab = "Finish Platform";
    p.size = {32.0f, 36.0f};
    p.minDistance = 0.0f;
    for (int i = 0; i < trampolines; ++i)
        p.trampolines.push_back({i + 1, 3.0f});
    // Spots lie 3 apart in a row, at x = -3, 0 and 3 for three of them, so a bot on the wrong spot
    // is clearly off.
    for (int i = 0; i < spots; ++i)
        p.finishSpawnPoints.push_back({-3.0f + 3.0f * i, 0.0f, 15.0f});
    return p;
}

TEST(FinishPlatform, SevenLabelsAppearInWavesATenthOfASecondApart) {
    engine::App app;
    engine::Node* root = Platform(FinishData(7, 1));
    auto* finish = root->GetComponent<FinishPlatform>();
    ASSERT_EQ(finish->Trampolines().size(), 7u);

    // -1 means not shown yet; the time is written once, on the first frame in which the label is
    // active.
    std::vector<double> shownAt(7, -1.0);
    // The last of the four waves is due 0.3 s after the first, so the loop has to run beyond that.
    for (int frame = 0; frame < 60; ++frame) {
        app.Tick(app.FrameStep());
        for (std::size_t i = 0; i < 7; ++i) {
            auto* label =
                finish->Trampolines()[i]->basketballHoopController->WinMultiplyTextTransform();
            if (shownAt[i] < 0 && label->ActiveSelf())
                shownAt[i] = engine::Time::TimeSinceStart();
        }
    }
    for (double t : shownAt)
        ASSERT_GE(t, 0.0);
    // Waves grow to three and stay there, and the last takes what is left: 7 splits into 1 + 2 + 3
    // + 1.
    const std::vector<std::vector<int>> waves = {{0}, {1, 2}, {3, 4, 5}, {6}};
    for (std::size_t w = 0; w < waves.size(); ++w) {
        for (int i : waves[w]) {
            SCOPED_TRACE("trampoline " + std::to_string(i));
            // Exact equality demands that a wave appears within a single frame, where its labels
            // read the same clock value.
            EXPECT_DOUBLE_EQ(shownAt[static_cast<std::size_t>(i)],
                             shownAt[static_cast<std::size_t>(waves[w][0])]);
            // One wait of 0.1 s per wave, give or take the frame it lands in.
            EXPECT_NEAR(shownAt[static_cast<std::size_t>(i)] - shownAt[0],
                        0.1 * static_cast<double>(w), 1.0 / 60.0 + 1e-6);
        }
        if (w > 0) {
            EXPECT_GT(shownAt[static_cast<std::size_t>(waves[w][0])],
                      shownAt[static_cast<std::size_t>(waves[w - 1][0])]);
        }
    }
    EXPECT_TRUE(finish->MultipliersRevealed());
}

// Trampoline 0 alone, then 1 and 2, then three at a time, 0.1 s per wave.
TEST(FinishPlatform, LabelWavesForOtherRowLengths) {
    // Integer division groups by three after the first: 1 and 2 give 4/3 and 5/3, both wave 1; 3
    // to 5 give wave 2; 9 gives 12/3, wave 4.
    auto waveOf = [](std::size_t i) { return i == 0 ? 0 : (static_cast<int>(i) + 3) / 3; };
    // The lengths sit around the wave edges: 2 leaves wave 1 part-filled for none, 3 fills it, 4
    // opens wave 2 with a single label, 9 fills wave 3 and 10 opens wave 4.
    for (int n : {1, 2, 3, 4, 9, 10}) {
        SCOPED_TRACE(std::to_string(n) + " trampolines");
        engine::App app;
        auto* finish = Platform(FinishData(n, 1))->GetComponent<FinishPlatform>();
        ASSERT_EQ(finish->Trampolines().size(), static_cast<std::size_t>(n));
        std::vector<double> shownAt(static_cast<std::size_t>(n), -1.0);
        for (int frame = 0; frame < 60; ++frame) {
            app.Tick(app.FrameStep());
            for (std::size_t i = 0; i < shownAt.size(); ++i) {
                auto* label =
                    finish->Trampolines()[i]->basketballHoopController->WinMultiplyTextTransform();
                if (shownAt[i] < 0 && label->ActiveSelf())
                    shownAt[i] = engine::Time::TimeSinceStart();
            }
        }
        for (std::size_t i = 0; i < shownAt.size(); ++i) {
            SCOPED_TRACE("trampoline " + std::to_string(i));
            ASSERT_GE(shownAt[i], 0.0);
            // Times are taken relative to trampoline 0, so the delay before the first label does
            // not matter.
            EXPECT_NEAR(shownAt[i] - shownAt[0], 0.1 * waveOf(i), 1.0 / 60.0 + 1e-6);
            if (i > 0 && waveOf(i) == waveOf(i - 1)) {
                EXPECT_DOUBLE_EQ(shownAt[i], shownAt[i - 1]);
            } else if (i > 0) {
                EXPECT_GT(shownAt[i], shownAt[i - 1]);
            }
        }
    }
}

TEST(FinishPlatform, ScoringBotsTakeTheFinishSpotsInTurn) {
    engine::App app;
    engine::Node* root = Platform(FinishData(5, 3));
    auto* finish = root->GetComponent<FinishPlatform>();
    ASSERT_EQ(finish->FinishPoints().size(), 3u);
    std::vector<engine::Node*> bots;
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        bots.push_back(engine::CreateNode("Bot"));
        // No tick follows, so both the move and the callback have to happen inside Publish.
        PubSubManager::Publish(RespawnUnitsOnFinishEvent{bots.back(), [&] { ++shown; }});
    }
    EXPECT_EQ(shown, 4);
    for (int i = 0; i < 4; ++i) {
        // Four bots share three spots: i % 3 runs 0, 1, 2, 0, so the fourth bot lands on the first
        // spot again.
        engine::Node& spot = finish->FinishPoints()[static_cast<std::size_t>(i % 3)]->GetNode();
        EXPECT_NEAR(glm::distance(bots[static_cast<std::size_t>(i)]->Position(), spot.Position()),
                    0.0f, 1e-5f);
        // A dot product of 1 between unit vectors means the bot faces the same way as its spot.
        EXPECT_NEAR(glm::dot(bots[static_cast<std::size_t>(i)]->Forward(), spot.Forward()), 1.0f,
                    1e-5f);
    }
    // After four placements the next index is 4 % 3 = 1.
    EXPECT_EQ(finish->CurrentSpawnPointIndex(), 1);
}

// Test racers: plain nodes that say where they were made.
void RegisterMarkerRacers() {
    // The tags let RunSpawn tell the player from the bots among the spawned nodes. The names have
    // to match the prefab names given to SpawnUnitsManager.
    engine::Prefabs::Register("Test Player", [](engine::Node& n) { n.SetTag("Player"); });
    engine::Prefabs::Register("Test Bot", [](engine::Node& n) { n.SetTag("Bot"); });
}

// What one seeded spawn produced, copied out as plain values because the app and its nodes are
// gone once RunSpawn returns.
struct SpawnRun {
    std::vector<glm::vec3> configured;
    std::vector<glm::vec3> scattered;  // local positions after the scatter
    glm::vec3 player{0.0f};
    std::vector<int> botPoint;  // which configured point each bot took, in creation order
};

SpawnRun RunSpawn(std::uint64_t seed) {
    engine::AppConfig config;
    config.seed = seed;
    engine::App app(config);
    RegisterMarkerRacers();
    LevelPlatform start;
    start.type = PlatformType::Start;
    start.prefab = "Start Platform";
    start.size = {16.0f, 20.0f};
    start.position = {0.0f, 2.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        start.spawnPoints.push_back({-5.0f + 2.0f * i, 0.0f, -4.0f + (i % 2)});
    engine::Node* units = engine::CreateNode("Units");
    engine::Node* managers = engine::CreateNode("Managers");
    auto* spawn = managers->AddComponent<SpawnUnitsManager>(SpawnUnitsManager::Refs{
        .unitsContainer = units, .playerPrefab = "Test Player", .enemyPrefab = "Test Bot"});
    spawn->amountEnemies = 5;
    engine::Node* root = Platform(start);
    auto* platform = root->GetComponent<StartPlatform>();
    app.Tick(app.FrameStep());

    SpawnRun run;
    run.configured = start.spawnPoints;
    for (engine::Node* p : platform->SpawnPoints())
        run.scattered.push_back(p->LocalPosition());
    for (std::size_t i = 0; i < units->ChildCount(); ++i) {
        engine::Node* u = units->Child(i);
        if (u->CompareTag("Player")) {
            run.player = u->Position();
            continue;
        }
        for (std::size_t k = 0; k < platform->SpawnPoints().size(); ++k)
            if (glm::distance(platform->SpawnPoints()[k]->Position(), u->Position()) < 1e-4f)
                run.botPoint.push_back(static_cast<int>(k));
    }
    EXPECT_EQ(glm::distance(run.player, platform->SpawnPoints()[0]->Position()), 0.0f);
    EXPECT_EQ(units->ChildCount(), 6u);
    return run;
}

TEST(SpawnUnits, PlayerOnTheFirstPointBotsOnTheRestInRandomOrderAllScattered) {
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const SpawnRun run = RunSpawn(seed);
        ASSERT_EQ(run.botPoint.size(), 5u);
        std::vector<int> sorted = run.botPoint;
        std::sort(sorted.begin(), sorted.end());
        // Sorted, the points must be exactly 1 to 5: none used twice, none left out, and point 0
        // kept for the player.
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
        orders.insert(run.botPoint);
        for (std::size_t i = 0; i < run.configured.size(); ++i) {
            const glm::vec3 d = run.scattered[i] - run.configured[i];
            EXPECT_EQ(d.y, 0.0f);
            // The scatter stays in a flat disc of radius 1 around the configured point, with a
            // little room for rounding.
            EXPECT_LE(d.x * d.x + d.z * d.z, 1.0f + 1e-5f);
        }
    }
    // Five seeds may repeat an order by chance, so three different ones are enough; a fixed order
    // would give just one.
    EXPECT_GE(orders.size(), 3u);
    // The same seed places everyone the same way again.
    EXPECT_EQ(RunSpawn(3).botPoint, RunSpawn(3).botPoint);
}

TEST(UnitsRespawn, PlatformsNumberedInCourseOrderAndRacersBackTwoUnitsFromTheirPoint) {
    test::RaceFixture fixture;
    fixture.respawner->GetNode().SetActive(false);  // the course's own manager answers here
    engine::Node* course = engine::CreateNode("Course");
    std::vector<glm::vec3> points;
    for (int i = 0; i < 3; ++i) {
        LevelPlatform p;
        p.type = PlatformType::Building;
        p.prefab = "Building Platform";
        // Platforms stand 30 apart, far more than the 2 units of respawn offset, so a racer sent
        // to the wrong one cannot pass.
        p.position = {0.0f, 0.0f, 30.0f * static_cast<float>(i)};
        p.respawnPoint = {1.0f, 1.0f, -5.0f};
        Platform(p, course);
        points.push_back(p.position + p.respawnPoint);
    }
    UnitsRespawnManager* manager = nullptr;
    // The container is assigned inside the builder, so it is set by the time Instantiate returns;
    // the platforms are read right after, with no tick between.
    engine::Instantiate(
        [&](engine::Node& n) {
            manager = n.AddComponent<UnitsRespawnManager>();
            manager->platformsContainer = course;
        },
        "Respawn", nullptr);
    ASSERT_EQ(manager->Platforms().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(manager->Platforms()[static_cast<std::size_t>(i)]->PlatformIndex(), i);

    EnemyController* bot = fixture.Bot({0, 5, 0});
    struct Case {
        int index;
        int platform;
    };
    // Indices outside the course go to the nearest end: 7 becomes the last platform, 2, and -3
    // becomes 0.
    for (Case c : {Case{1, 1}, Case{0, 0}, Case{2, 2}, Case{7, 2}, Case{-3, 0}}) {
        SCOPED_TRACE(c.index);
        PubSubManager::Publish(RespawnUnitEvent{bot, c.index});
        // Only the distance is checked, since the direction from the point is not fixed.
        EXPECT_NEAR(
            glm::distance(bot->GetNode().Position(), points[static_cast<std::size_t>(c.platform)]),
            2.0f, 1e-4f);
    }
}

// A spot 2 units from a point 1 above the roof can lie inside the roof; a racer put there
// would never land, so nothing would wake it.
TEST(UnitsRespawn, RacersComeBackClearOfTheRoofAroundThePoint) {
    test::RaceFixture fixture;
    fixture.respawner->GetNode().SetActive(false);
    engine::Node* course = engine::CreateNode("Course");
    LevelPlatform p;
    p.type = PlatformType::Building;
    p.prefab = "Building Platform";
    p.size = {12.0f, 30.0f};
    p.position = {0.0f, 0.0f, 0.0f};
    p.respawnPoint = {0.0f, 1.0f, -5.0f};
    Platform(p, course);
    engine::Instantiate(
        [&](engine::Node& n) {
            n.AddComponent<UnitsRespawnManager>()->platformsContainer = course;
        },
        "Respawn", nullptr);
    EnemyController* bot = fixture.Bot({0, 5, 0});
    fixture.Frames(1);
    // The point is 1 above the roof at y = 0, so a spot 2 straight below it would be at y = -1,
    // inside the building.
    const glm::vec3 point = p.position + p.respawnPoint;
    int lowered = 0;
    // The spot can differ with each respawn, so many are made to include ones that would fall low.
    for (int i = 0; i < 40; ++i) {
        PubSubManager::Publish(RespawnUnitEvent{bot, 0});
        const glm::vec3 at = bot->GetNode().Position();
        EXPECT_GE(at.y, 0.0f) << "feet inside the roof at " << at.x << ", " << at.y << ", " << at.z;
        // An upper limit here, not exactly 2, because a spot kept out of the roof may end up
        // nearer to the point.
        EXPECT_LE(glm::distance(at, point), 2.0f + 1e-4f) << "still around its point";
        // The comparison adds 1 for a spot clearly below the point; the margin keeps rounding from
        // counting.
        lowered += at.y < point.y - 1e-3f;
    }
    // Without this, lifting all racers above the point would satisfy both checks in the loop.
    EXPECT_GT(lowered, 0) << "spots below the point that are clear stay as drawn";
}

}  // namespace
}  // namespace velmora
