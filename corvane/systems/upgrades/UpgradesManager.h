#pragma once

#include <string>
#include <vector>

namespace corvane {

// One upgrade definition; its level and lock state live in the save store.
struct Upgrade {
    std::string saveKey;
    bool isLockedFromTheStart = false;
    int maxLevel = 0;  // 0: no limit
    int level = 0;
    bool locked = false;

    void SetUp();  // reads the saved level and lock
    void Increment();
    void ResetLevel();
    void SetLocked(bool value);
};

// "Upgrades System/Settings"; the upgrade definitions load only when the system is on.
class UpgradesManager {
  public:
    static constexpr const char* UpgradesFolder = "Upgrades System/Upgrades";

    static void Initialize();
    static void Reset();
    static bool IsSystemEnabled() { return S().isSystemEnabled; }
    static std::vector<Upgrade>& Upgrades() { return S().upgrades; }

  private:
    struct State {
        bool isSystemEnabled = false;
        std::vector<Upgrade> upgrades;
    };
    static State& S();
};

}  // namespace corvane
