/*
 * Builds the upgrade list from resource definitions and overlays each with its saved level and
 * lock. Level and lock changes are made on the Upgrade itself, which writes them to the save store
 * at once.
 */
#include "corvane/systems/upgrades/UpgradesManager.h"

#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "engine/core/Resources.h"

namespace corvane {

void Upgrade::SetUp() {
    // A saveKey of "speed" reads "CV_UP_speed" here and "CV_UPLS_speed" below, so saveKey must be
    // unique among upgrades.
    level = SaveManager::Load(CorvaneSaveKeys::UpgradePrefix + saveKey, 0);
    locked = SaveManager::Load(CorvaneSaveKeys::UpgradeLockedStatePrefix + saveKey,
                               isLockedFromTheStart);
}

void Upgrade::Increment() {
    // With maxLevel 3, a call at level 3 changes and saves nothing; with 0 the level keeps rising.
    if (maxLevel > 0 && level >= maxLevel)
        return;
    ++level;
    SaveManager::Save(CorvaneSaveKeys::UpgradePrefix + saveKey, level);
}

void Upgrade::ResetLevel() {
    level = 0;
    SaveManager::Save(CorvaneSaveKeys::UpgradePrefix + saveKey, level);
}

void Upgrade::SetLocked(bool value) {
    locked = value;
    SaveManager::Save(CorvaneSaveKeys::UpgradeLockedStatePrefix + saveKey, value);
}

UpgradesManager::State& UpgradesManager::S() {
    static State state;
    return state;
}

void UpgradesManager::Reset() {
    S() = State{};
}

void UpgradesManager::Initialize() {
    auto& s = S();
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::UpgradesSettings);
    s.isSystemEnabled = reader.Bool("isSystemEnabled");
    // Cleared before the switch is tested, so a repeated call neither doubles the list nor keeps
    // old upgrades when the system is off.
    s.upgrades.clear();
    if (!s.isSystemEnabled)
        return;
    for (const auto& path : engine::Resources::LoadAll(UpgradesFolder)) {
        const auto r = engine::Resources::Reader(path);
        Upgrade u;
        u.saveKey = r.String("saveKey");
        u.isLockedFromTheStart = r.Bool("isLockedFromTheStart", false);
        u.maxLevel = r.Int("maxLevel", 0);
        // Comes after the fields above because it builds its keys from saveKey and falls back to
        // isLockedFromTheStart.
        u.SetUp();
        s.upgrades.push_back(std::move(u));
    }
}

}  // namespace corvane
