#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "velmora/levels/LevelData.h"
#include "velmora/prefabs/course/CityLayout.h"

namespace engine {
class Node;
}

namespace velmora {

// The course templates. Each builder fills a fresh node; the level builder passes the
// level's values, and Register() adds every template, each course piece of the piece
// registry included, under its name with default values for tools and tests.
class CoursePrefabs {
  public:
    static void Register();

    static void BuildPlatform(engine::Node& root, const LevelPlatform& data,
                              const ThemeRoofs& style = {});
    static void BuildFinishTrampoline(engine::Node& root, const LevelFinishTrampoline& data,
                                      float width, float landingDistance);
    // A course piece, by its record's builder.
    static void BuildPiece(engine::Node& root, const LevelPiece& data);
    // Background buildings on both sides of the course, from zBegin to zEnd, clear of the
    // course's platforms (see CityLayout).
    static void BuildCity(engine::Node& root, const LevelCity& city, const ThemeCity& theme,
                          const std::vector<CourseSpan>& course, float zBegin, float zEnd);
    static void BuildCameraRig(engine::Node& root, const LevelCamera& camera);

    // Where along a finish trampoline its hoop must hang so that a ball carried
    // ballHeight above a racer's feet drops through it on the way down.
    static float HoopDistance(float hoopHeight, float landingDistance, float gravityY);

    static constexpr const char* kFinishTrampolinePrefab = "Finish Trampoline";
    static constexpr const char* kCameraRigPrefab = "Camera Rig";
    // A racer's feet as it enters a finish trampoline, and its ball above them.
    static constexpr float kLaunchHeight = 0.4f;
    static constexpr float kLaunchZ = -0.6f;
    static constexpr float kBallHeight = 1.0f;
};

}  // namespace velmora
