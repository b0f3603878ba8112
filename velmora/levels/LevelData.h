#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "velmora/course/platforms/PlatformType.h"
#include "velmora/levels/LevelTheme.h"

namespace velmora {

struct PieceRecord;

// What stands on a platform, placed relative to the centre of the platform's top. Its kind
// is its record (see PieceRegistry); values holds the kind's own keys, each read from the
// level file or left at the record's fallback.
struct LevelPiece {
    const PieceRecord* record = nullptr;
    std::string prefab;  // the template name the level gave
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    std::map<std::string, float, std::less<>> values;

    float Number(std::string_view key) const {
        const auto it = values.find(key);
        if (it == values.end())
            throw std::logic_error("course piece \"" + prefab + "\" has no key \"" +
                                   std::string(key) + "\"");
        return it->second;
    }
    int Whole(std::string_view key) const { return static_cast<int>(Number(key)); }
};

struct LevelFinishTrampoline {
    int winMultiplier = 1;
    float hoopHeight = 3.0f;
};

struct LevelPlatform {
    PlatformType type = PlatformType::Building;
    std::string prefab;
    glm::vec3 position{0.0f};      // centre of the top surface
    glm::vec2 size{10.0f, 20.0f};  // width along x, length along z
    float depth = 30.0f;           // how far the building reaches down
    glm::vec3 respawnPoint{0.0f};  // local to the top centre
    std::vector<LevelPiece> pieces;
    // Start platform.
    std::vector<glm::vec3> spawnPoints;
    float backdropAlpha = 0.85f;
    // Finish platform.
    float minDistance = 0.8f;
    float trampolineSpacing = 3.2f;
    float trampolineZ = 6.0f;      // distance of the trampoline row from the front edge
    float landingDistance = 9.0f;  // from a trampoline to its landing target
    std::vector<LevelFinishTrampoline> trampolines;
    std::vector<glm::vec3> finishSpawnPoints;
};

struct LevelCamera {
    glm::vec3 offset{0.0f, 7.0f, -9.0f};  // the camera's place in its rig
    float pitch = 25.0f;                  // degrees down
    float fieldOfView = 60.0f;
    float xFollowSpeed = 6.0f;
    float yFollowSpeed = 3.0f;
    float zFollowSpeed = 8.0f;
};

struct LevelCity {
    int rows = 2;  // building rows on each side of the course
    float spacing = 9.0f;
    float baseHeight = 18.0f;
};

// The bots' character on this level: how fast they are and how often they slip.
struct LevelBots {
    float speedMin = 0.7f;  // shares of the configured move force
    float speedMax = 1.1f;
    float mistakeChance = 0.0f;  // per building roof
    float mistakeSwerve = 5.0f;
    float mistakeSeconds = 0.6f;
};

// One level scene as its file describes it, checked on load.
struct LevelData {
    std::string file;
    std::string name;
    int startGameState = 1;  // a GameState value
    std::string fadePrefab;
    int amountEnemies = 5;
    LevelCamera camera;
    LevelCity city;
    LevelBots bots;
    LevelTheme theme;
    std::vector<LevelPlatform> platforms;  // start first, finish last, in course order

    const LevelPlatform& Start() const { return platforms.front(); }
    const LevelPlatform& Finish() const { return platforms.back(); }
};

}  // namespace velmora
