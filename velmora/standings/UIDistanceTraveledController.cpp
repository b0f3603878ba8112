#include "velmora/standings/UIDistanceTraveledController.h"

#include <algorithm>
#include <cmath>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/standings/OrdinalCases.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/UnitTraveledDataController.h"

namespace velmora {

using corvane::PubSubManager;

float UIDistanceTraveledController::percentDistance = 0.0f;
glm::vec3 UIDistanceTraveledController::StartPlatformPosition{0.0f};
glm::vec3 UIDistanceTraveledController::FinishPlatformPosition{0.0f};

void UIDistanceTraveledController::AddNewUnit(UnitTraveledDataController* unitData) {
    if (unitData)
        RaceModel::Get().Register(unitData);
}

void UIDistanceTraveledController::RemoveUnit(UnitTraveledDataController* unitData) {
    // Current can be null, and then there is no list to leave. The readers below make the same
    // check and fall back to an empty or neutral result.
    if (RaceModel* model = RaceModel::Current())
        model->Unregister(unitData);
}

const std::vector<UnitTraveledDataController*>& UIDistanceTraveledController::GetUnitsSortedList() {
    // The function returns a reference, so the empty fallback is a static that outlives the call.
    static const std::vector<UnitTraveledDataController*> none;
    RaceModel* model = RaceModel::Current();
    return model ? model->Standings() : none;
}

UnitTraveledDataController* UIDistanceTraveledController::PlayerTraveledData() {
    RaceModel* model = RaceModel::Current();
    return model ? model->Player() : nullptr;
}

int UIDistanceTraveledController::AmountUnitsOnFinish() {
    RaceModel* model = RaceModel::Current();
    return model ? model->AmountOnFinish() : 0;
}

void UIDistanceTraveledController::ResetData() {
    if (RaceModel* model = RaceModel::Current())
        model->Clear();
    // The share is kept in this class and not in the model, so clearing the model alone would
    // leave the last race's value readable.
    percentDistance = 0.0f;
}

int UIDistanceTraveledController::SortUnits() {
    RaceModel* model = RaceModel::Current();
    return model ? model->Sort() : -1;
}

void UIDistanceTraveledController::SortTraveledUnits() {
    const int player = SortUnits();
    // Without a player the sort returns -1. Keeping the previous place then means
    // currentPlayerPlace never drops below 0, so UpdateUI never asks for the ordinal of a negative
    // place.
    if (player >= 0)
        currentPlayerPlace = player;
}

void UIDistanceTraveledController::Awake() {
    Own(PubSubManager::Connect<TimerCountDoneEvent>(
        this, &UIDistanceTraveledController::ActivateUIPanel));
    Own(PubSubManager::Connect<PlayerOnFinishEvent>(
        this, &UIDistanceTraveledController::StopUpdatingPlace));
    if (playerPlaceTransform)
        playerPlaceTransform->SetLocalScale(glm::vec3(0.0f));
    if (distanceBarTransform)
        distanceBarTransform->SetLocalScale(glm::vec3(0.0f));
    if (progressBarSlider)
        progressBarSlider->SetValue(0.0f);
    currentPlayerPlace = 0;
    playerPlace = -1;
    distanceTraveled = -1.0f;
    currentDistance = 0.0f;
    percentDistance = 0.0f;
}

// On the first frame, so every platform of the scene has written its position.
void UIDistanceTraveledController::Start() {
    StartRoutine(StartRoutineOnce());
}

engine::Routine UIDistanceTraveledController::StartRoutineOnce() {
    // Only z counts along the course, so x and y are dropped. The length is taken once, here: a
    // start at z 10 and a finish at z 210 give a maxDistance of 200, and a platform moved later
    // does not change it.
    StartPlatformPosition = glm::vec3(0.0f, 0.0f, StartPlatformPosition.z);
    FinishPlatformPosition = glm::vec3(0.0f, 0.0f, FinishPlatformPosition.z);
    maxDistance = std::abs(FinishPlatformPosition.z - StartPlatformPosition.z);
    co_await engine::Seconds(0.1);
    SortTraveledUnits();
}

void UIDistanceTraveledController::ActivateUIPanel() {
    if (!distanceBarTransform)
        return;
    barTween.Kill();
    barTween = engine::Tween::DoScale(*distanceBarTransform, 1.0f, 0.5f)
                   .SetEase(engine::Ease::OutBack)
                   .SetDelay(0.5f)
                   .OnComplete([this] {
                       // The loops wait for the bar to be fully open, which is 0.5 s of delay plus
                       // 0.5 s of growth after the countdown event.
                       updatingPlace_ = true;
                       placeRoutine_ = StartRoutine(UpdatePlace());
                       distanceRoutine_ = StartRoutine(UpdateDistanceTraveled());
                   });
}

void UIDistanceTraveledController::StopUpdatingPlace() {
    updatingPlace_ = false;
    // Both loops end before the panel closes. A place change picked up afterwards would run
    // UpdateUI, which sets the place label back to full scale while it should be shrinking.
    StopRoutine(placeRoutine_);
    StopRoutine(distanceRoutine_);
    DeactivateUIPanel();
}

void UIDistanceTraveledController::DeactivateUIPanel() {
    // The player's race is over: its place now belongs to the results screen.
    if (playerPlaceTransform) {
        tweenScale.Kill();
        tweenScale =
            engine::Tween::DoScale(*playerPlaceTransform, 0.0f, 0.3f).SetEase(engine::Ease::InBack);
    }
    if (!distanceBarTransform)
        return;
    // Killing the tween also cancels an opening still in progress, whose completion would
    // otherwise start the loops after the finish.
    barTween.Kill();
    barTween =
        engine::Tween::DoScale(*distanceBarTransform, 0.0f, 0.5f).SetEase(engine::Ease::InBack);
}

engine::Routine UIDistanceTraveledController::UpdateDistanceTraveled() {
    while (true) {
        if (UnitTraveledDataController* player = PlayerTraveledData()) {
            playerPositionNormalized = glm::vec3(0.0f, 0.0f, player->ZValuePosition());
            currentDistance = std::abs(playerPositionNormalized.z - StartPlatformPosition.z);
            // Only a new furthest distance moves the bar, so a player pushed back never lowers it.
            // With the start at z 10 and a length of 200, z 60 gives 50 / 200 = 0.25; dropping
            // back to z 50 gives 40, which is not above 50 and changes nothing.
            if (currentDistance > distanceTraveled) {
                distanceTraveled = currentDistance;
                // A course of no length counts as covered, never as a division by zero.
                percentDistance = maxDistance > 0.0f ? currentDistance / maxDistance : 1.0f;
                if (progressBarSlider)
                    progressBarSlider->SetValue(percentDistance);
            }
        }
        co_await engine::NextFrame();
    }
}

engine::Routine UIDistanceTraveledController::UpdatePlace() {
    while (true) {
        SortTraveledUnits();
        // The sort runs on each pass, four times a second at the default 0.25 s, but the label is
        // touched only when the place differs from the one shown. Otherwise the bounce would
        // replay on each pass.
        if (currentPlayerPlace != playerPlace)
            UpdateUI();
        co_await engine::Seconds(waitForSeconds);
    }
}

void UIDistanceTraveledController::UpdateUI() {
    RunPlayerPlaceScaleAnimation();
    playerPlace = currentPlayerPlace;
    playerPlaceString_ = OrdinalCases::PlaceText(currentPlayerPlace);
    if (playerPlaceText)
        playerPlaceText->SetText(playerPlaceString_);
}

void UIDistanceTraveledController::RunPlayerPlaceScaleAnimation() {
    if (!playerPlaceTransform)
        return;
    tweenScale.Kill();
    // Awake left this node at scale 0, so this reset is also what first makes the place visible.
    // It gives each bounce the same starting size when the previous one was cut short.
    playerPlaceTransform->SetLocalScale(glm::vec3(1.0f));
    engine::Node* node = playerPlaceTransform;
    tweenScale = engine::Tween::DoScale(*node, 0.9f, 0.1f)
                     .SetEase(engine::Ease::InOutBounce, 1.3f)
                     .OnComplete([node] { engine::Tween::DoScale(*node, 1.0f, 0.05f); });
}

}  // namespace velmora
