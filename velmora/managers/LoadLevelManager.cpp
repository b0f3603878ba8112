#include "velmora/managers/LoadLevelManager.h"

#include <vector>

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora {

LoadLevelManager::State& LoadLevelManager::S() {
    static State state;
    return state;
}

void LoadLevelManager::Reset() {
    S() = State{};
}

void LoadLevelManager::Initialize() {
    InitData();
}

void LoadLevelManager::InitData() {
    auto& s = S();
    s.cheatLevelSet =
        corvane::PubSubManager::Connect<LevelSetEvent>(&LoadLevelManager::OnCheatLevelSet);
    s.maxLevels = engine::SceneManager::Get().SceneCountInBuildSettings() - 1;
    s.currentLevelIndex = corvane::SaveManager::Load(SaveKeys::CurrentLevelIndex, StartLevelIndex);
    s.currentStage = corvane::SaveManager::Load(SaveKeys::CurrentStage, 1);
}

void LoadLevelManager::LoadNextLevel(bool cheatLevel) {
    auto& s = S();
    // Nothing of the old scene may keep animating into the new one. A fade caught by it
    // (a restart or a debug level during one) is dropped rather than left unfinished, so
    // the new level's uncovering fade can run.
    corvane::FadeGameManager::CutShortForSceneLoad();
    engine::Tween::KillAll(false);
    if (cheatLevel) {
        engine::SceneManager::Get().LoadScene(s.cheatLevelIndex);
        return;
    }
    if (s.currentLevelIndex < StartLevelIndex || s.currentLevelIndex > s.maxLevels) {
        // A save from a build with other levels: play the first level rather than fail.
        engine::Log::Warn(
            "The saved level index {} names no level scene (levels are {} to {}); "
            "loading level {}",
            s.currentLevelIndex, StartLevelIndex, s.maxLevels, StartLevelIndex);
        s.currentLevelIndex = StartLevelIndex;
    }
    engine::SceneManager::Get().LoadScene(s.currentLevelIndex);
}

void LoadLevelManager::LevelDone() {
    // Paused until the next level's controller resumes it.
    engine::Physics::SetAutoSimulation(false);
    IncrementLevel();
    SkinsManager::ReorderEnemySkins();
}

void LoadLevelManager::SetCurrentLevelIndex(std::int32_t index) {
    S().currentLevelIndex = index;
    corvane::SaveManager::Save(SaveKeys::CurrentLevelIndex, index);
}

void LoadLevelManager::IncrementLevel() {
    auto& s = S();
    FindNextRandomLevel();
    s.currentStage += 1;
    corvane::SaveManager::Save(SaveKeys::CurrentStage, s.currentStage);
    corvane::SaveManager::Save(SaveKeys::CurrentLevelIndex, s.currentLevelIndex);
}

// Lists every level but the current one and draws an index into that list. With four levels and
// level 2 current, the candidates are 1, 3 and 4, the draw is 0 to 2, and a draw of 1 gives level
// 3. The upper bound of maxLevels - 2 is the last candidate as long as the current index is itself
// a valid level.
void LoadLevelManager::FindNextRandomLevel() {
    auto& s = S();
    std::vector<std::int32_t> candidates;
    for (std::int32_t i = 1; i <= s.maxLevels; ++i)
        if (i != s.currentLevelIndex)
            candidates.push_back(i);
    if (s.maxLevels < 2 || candidates.empty()) {
        // One level only: there is no other level to pick.
        s.currentLevelIndex = StartLevelIndex;
        return;
    }
    const int r = engine::Random::RangeInclusive(0, s.maxLevels - 2);
    s.currentLevelIndex = candidates[static_cast<std::size_t>(r)];
    if (s.currentLevelIndex > s.maxLevels)
        s.currentLevelIndex = StartLevelIndex;
}

void LoadLevelManager::OnCheatLevelSet(LevelSetEvent data) {
    auto& s = S();
    s.cheatLevelIndex = data.Level;
    // Zero is accepted and loads the boot scene, which then loads the current level. An index
    // outside the range is stored but loads nothing.
    if (s.cheatLevelIndex >= 0 && s.cheatLevelIndex <= s.maxLevels)
        LoadNextLevel(true);
}

}  // namespace velmora
