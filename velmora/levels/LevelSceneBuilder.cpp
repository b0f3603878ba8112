#include "velmora/levels/LevelSceneBuilder.h"

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/ui/InputField.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/course/spawning/UnitsRespawnManager.h"
#include "velmora/levels/BotDifficulty.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/managers/StartGameStateManager.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/names/UnitsNamesManager.h"
#include "velmora/prefabs/FallFeedbackPrefab.h"
#include "velmora/prefabs/LevelUiPrefab.h"
#include "velmora/prefabs/PauseOverlayPrefab.h"
#include "velmora/prefabs/RaceHudPrefab.h"
#include "velmora/prefabs/RacerPrefabs.h"
#include "velmora/prefabs/course/CityLayout.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"

namespace velmora {

void LevelSceneBuilder::Build(engine::Scene& scene, const LevelData& level) {
    CoursePrefabs::Register();
    RacerPrefabs::Register();
    RaceHudPrefab::Register();

    const LevelTheme& theme = level.theme;
    auto& look = engine::RenderSettings::Get();
    look.skyTop = theme.skyTop;
    look.skyHorizon = theme.skyHorizon;
    look.skyBottom = theme.skyBottom;
    look.fogColor = theme.fogColor;
    look.fogStart = theme.fogStart;
    look.fogEnd = theme.fogEnd;
    look.ambient = theme.ambient;

    engine::Node* sun = scene.CreateNode("Sun");
    sun->SetEulerAngles({theme.sunElevation, theme.sunYaw, 0.0f});
    auto* light = sun->AddComponent<engine::DirectionalLight>();
    light->color = theme.sunColor;
    light->intensity = theme.sunIntensity;

    engine::Node* course = scene.CreateNode(kCourse);
    for (const auto& platform : level.platforms)
        engine::Instantiate(
            [&](engine::Node& n) { CoursePrefabs::BuildPlatform(n, platform, theme.roofs); },
            platform.prefab, course, platform.position);

    const LevelPlatform& start = level.Start();
    const LevelPlatform& finish = level.Finish();
    engine::Node* city = engine::Instantiate(
        [&](engine::Node& n) {
            CoursePrefabs::BuildCity(n, level.city, theme.city,
                                     CityLayout::SpansOf(level.platforms), start.position.z - 30.0f,
                                     finish.position.z + finish.size.y * 0.5f + 40.0f);
        },
        "City", nullptr);

    const glm::vec3 playerSpot =
        start.position + (start.spawnPoints.empty() ? glm::vec3(0.0f) : start.spawnPoints.front());
    engine::Instantiate([&](engine::Node& n) { CoursePrefabs::BuildCameraRig(n, level.camera); },
                        CoursePrefabs::kCameraRigPrefab, nullptr, playerSpot);

    // Before the racers: the standings start empty and take each racer as it appears.
    scene.CreateNode(kRace)->AddComponent<RaceModel>()->fieldSize = level.amountEnemies + 1;
    engine::Prefabs::Instantiate(RaceHudPrefab::kName);

    const LevelUi ui = LevelUiPrefab::Build(*scene.CreateNode(LevelUiPrefab::kName));
    // One results row per racer, made now rather than at the finish.
    if (ui.results.leaderboard)
        ui.results.leaderboard->PrepareRows(level.amountEnemies + 1);
    PauseOverlayPrefab::Build(*scene.CreateNode(PauseOverlayPrefab::kName));
    // Shows why racers fall; nothing in it is seen by the race, so headless runs go without.
    if (engine::App::Presents())
        FallFeedbackPrefab::Build(*scene.CreateNode(FallFeedbackPrefab::kName));

    engine::Node* units = scene.CreateNode(kUnits);
    engine::Node* managers = scene.CreateNode(kManagers);
    auto* controller = managers->AddComponent<StartGameStateManager>();
    controller->startGameState = static_cast<corvane::GameState>(level.startGameState);
    controller->fadePrefab = level.fadePrefab;
    managers->AddComponent<UnitsNamesManager>();
    auto* names = managers->AddComponent<PlayerNameUpdateManager>(
        PlayerNameUpdateManager::Refs{.nameInputField = ui.menu.playerNameInputField});
    // A name counts once the player is done typing it.
    if (ui.menu.playerNameInputField)
        names->Own(ui.menu.playerNameInputField->onEndEdit.Connect(
            names, &PlayerNameUpdateManager::LoadNameFromInput));
    auto* spawn = managers->AddComponent<SpawnUnitsManager>(
        SpawnUnitsManager::Refs{.unitsContainer = units,
                                .playerPrefab = RacerPrefabs::kPlayer,
                                .enemyPrefab = RacerPrefabs::kEnemy});
    spawn->amountEnemies = level.amountEnemies;
    spawn->botSkill = BotDifficulty::Load().SkillFor(level, LoadLevelManager::CurrentStage());
    auto* respawn = managers->AddComponent<UnitsRespawnManager>();
    respawn->platformsContainer = course;
    respawn->gamePlayLocation = course;

    // The course's and the city's still boxes drawn as a few meshes: hundreds of draws
    // fewer a frame. Only the picture gains, so runs that draw nothing go without.
    if (engine::App::Presents()) {
        auto* batching = scene.CreateNode(kStaticBatches)->AddComponent<engine::StaticBatching>();
        batching->roots = {course, city};
    }
}

}  // namespace velmora
