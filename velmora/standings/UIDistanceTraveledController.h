#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class Slider;
class Text;
}  // namespace engine

namespace velmora {

class UnitTraveledDataController;

// What the race HUD's progress bar and place are built with.
struct UIDistanceTraveledRefs {
    engine::Required<engine::Slider*> progressBarSlider;
    engine::Required<engine::Node*> playerPlaceTransform;
    engine::Required<engine::Node*> distanceBarTransform;
    engine::Required<engine::Text*> playerPlaceText;
};

// The race HUD's standings: sorts every racer by how far along the course it is, hands
// each its place, shows the player's progress bar and place, and publishes the player's
// share of the course.
class UIDistanceTraveledController : public engine::Component, public UIDistanceTraveledRefs {
  public:
    using Refs = UIDistanceTraveledRefs;
    explicit UIDistanceTraveledController(Refs refs) : Refs(std::move(refs)) {}

    // Class-level standings of the current level, kept by the scene's RaceModel.
    static void AddNewUnit(UnitTraveledDataController* unitData);
    // A racer that is destroyed leaves the list, so it never holds a freed racer.
    static void RemoveUnit(UnitTraveledDataController* unitData);
    // The one way to read the standings: the order of the last sort.
    static const std::vector<UnitTraveledDataController*>& GetUnitsSortedList();
    static UnitTraveledDataController* PlayerTraveledData();
    static float PlayerDistanceTraveled() { return percentDistance; }
    static glm::vec3 StartPlatformPosition;
    static glm::vec3 FinishPlatformPosition;
    static int AmountUnitsOnFinish();
    // Back to an empty field.
    static void ResetData();

    // Sorts the racers (finishers first in arrival order, then by key, furthest first),
    // writes each PlaceOrder and place. Returns the player's place (-1 without a player).
    static int SortUnits();

    void SortTraveledUnits();
    int CurrentPlayerPlace() const { return currentPlayerPlace; }
    int ShownPlayerPlace() const { return playerPlace; }
    float MaxDistance() const { return maxDistance; }
    bool IsUpdatingPlace() const { return updatingPlace_; }
    const std::string& PlayerPlaceString() const { return playerPlaceString_; }

    void Awake() override;
    void Start() override;

  private:
    void ActivateUIPanel();
    void StopUpdatingPlace();
    void DeactivateUIPanel();
    void UpdateUI();
    void RunPlayerPlaceScaleAnimation();
    engine::Routine StartRoutineOnce();
    engine::Routine UpdateDistanceTraveled();
    engine::Routine UpdatePlace();

    static float percentDistance;

    int currentPlayerPlace = 0;
    int playerPlace = -1;
    float maxDistance = 0.0f;
    float distanceTraveled = -1.0f;
    float currentDistance = 0.0f;
    glm::vec3 playerPositionNormalized{0.0f};
    engine::TweenHandle tweenScale;
    engine::TweenHandle barTween;
    double waitForSeconds = 0.25;
    bool updatingPlace_ = false;
    engine::RoutineId placeRoutine_ = 0;
    engine::RoutineId distanceRoutine_ = 0;
    std::string playerPlaceString_;
};

}  // namespace velmora
