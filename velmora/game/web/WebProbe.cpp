// What a browser test reads of the running game, as one JSON object.
#include <emscripten.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/input/InputManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "velmora/levels/LevelRun.h"
#include "velmora/managers/LoadLevelManager.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/UnitTraveledDataController.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_probe() {
    static std::string text;
    nlohmann::json probe;
    engine::App* app = engine::App::Current();
    probe["frames"] = app ? app->Frames() : 0;
    probe["paused"] = app && app->Paused();
    probe["stage"] = velmora::LoadLevelManager::CurrentStage();
    probe["coins"] = std::round(corvane::GameCurrencyManager::CurrencyAmount());
    probe["step"] = velmora::LevelRun::CurrentStep();
    probe["frame_ms"] = engine::platform::RecentFrameMilliseconds();
    // What the game reads of the fingers: how many touches, whether it counts as held, and
    // the steering stick.
    probe["input"] = {{"touches", engine::Input::TouchCount()},
                      {"held", corvane::InputManager::IsTouching()},
                      {"steer", corvane::InputManager::GetJoystickInput().x}};
    probe["player"] = nullptr;
    if (engine::SceneManager* scenes = engine::SceneManager::Current(); scenes && app) {
        if (auto* model = scenes->ActiveScene().FindComponent<velmora::RaceModel>())
            if (velmora::UnitTraveledDataController* player = model->Player()) {
                const glm::vec3 p = player->GetNode().Position();
                probe["player"] = {{"x", p.x}, {"z", p.z}};
            }
    }
    text = probe.dump();
    return text.c_str();
}
