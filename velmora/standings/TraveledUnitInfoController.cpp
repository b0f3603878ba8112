#include "velmora/standings/TraveledUnitInfoController.h"

#include <cstdio>

#include "engine/core/Node.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "velmora/standings/OrdinalCases.h"

namespace velmora {

namespace {
void ScaleNodeOf(engine::Component* c, float s) {
    if (c)
        c->GetNode().SetLocalScale(glm::vec3(s));
}
}  // namespace

std::string TraveledUnitInfoController::PointsText(float amountPoints) {
    char buffer[32];
    // %g drops trailing zeros: 10.0 gives "10" and 2.5 gives "2.5". It keeps six significant
    // digits, so 1234567 becomes "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(amountPoints));
    return buffer;
}

void TraveledUnitInfoController::SetInitData(const std::string& name, bool player) {
    unitName = name;
    isPlayer = player;
}

void TraveledUnitInfoController::InitData() {
    if (traveledPlaceTransform)
        traveledPlaceTransform->SetLocalScale(glm::vec3(0.0f));
    if (crownTransform)
        crownTransform->SetLocalScale(glm::vec3(0.0f));
    ScaleNodeOf(traveledPlaceText, 0.0f);
    ScaleNodeOf(unitNameText, 0.0f);
    if (pointsTextTransform) {
        pointsTextTransform->SetLocalScale(glm::vec3(0.0f));
        pointsTextTransform->SetLocalPosition(glm::vec3(0.0f));
    }
    currentTraveledPlace = -1;
    textActivated = false;
    if (crownTransform)
        crownTransform->SetActive(false);
    if (unitNameText)
        unitNameText->SetText(unitName);
}

void TraveledUnitInfoController::OnEnable() {
    // The name pops in on the first enable only; hiding and showing the racer again does not
    // replay it.
    if (enabledOnce_)
        return;
    enabledOnce_ = true;
    if (isPlayer || !unitNameText)
        return;
    nameTween = engine::Tween::DoScale(unitNameText->GetNode(), 1.0f, 0.5f)
                    .SetEase(engine::Ease::OutBounce)
                    .SetDelay(0.5f);
}

void TraveledUnitInfoController::OnDestroy() {
    // Node-bound tweens die with their nodes; nothing else to undo.
}

void TraveledUnitInfoController::ActivatePlaceText() {
    if (!traveledPlaceTransform)
        return;
    placeElementTween.Kill();
    // textActivated turns true only when the pop has finished, which keeps RunScaleAnimation from
    // forcing the scale to 1 halfway through.
    placeElementTween = engine::Tween::DoScale(*traveledPlaceTransform, 1.0f, 0.5f)
                            .SetEase(engine::Ease::OutBack)
                            .OnComplete([this] { textActivated = true; });
}

void TraveledUnitInfoController::SetTraveledPlace(int newPlace) {
    // Repeating the same place must not restart the tweens, or they would never get to finish.
    if (newPlace == currentTraveledPlace)
        return;
    currentTraveledPlace = newPlace;
    if (newPlace != 0) {
        crownScaleTween.Kill();
        if (crownTransform) {
            // The node is switched off only once it has shrunk, so the crown is seen to leave.
            crownScaleTween = engine::Tween::DoScale(*crownTransform, 0.0f, 0.3f)
                                  .SetEase(engine::Ease::InFlash)
                                  .OnComplete([this] { crownTransform->SetActive(false); });
        }
        if (!isPlayer && traveledPlaceText) {
            placeTextScaleTween.Kill();
            placeTextScaleTween = engine::Tween::DoScale(traveledPlaceText->GetNode(), 1.0f, 0.3f)
                                      .SetEase(engine::Ease::OutBounce);
        }
        RunScaleAnimation();
    } else {
        // The node was inactive since InitData or the last shrink, so it is switched on before it
        // grows.
        if (crownTransform)
            crownTransform->SetActive(true);
        crownScaleTween.Kill();
        if (crownTransform) {
            crownScaleTween = engine::Tween::DoScale(*crownTransform, 1.0f, 0.3f)
                                  .SetEase(engine::Ease::OutBounce);
        }
        // The player has no ordinal text to shrink or rewrite, so the work ends with the crown.
        if (isPlayer)
            return;
        if (traveledPlaceText) {
            placeTextScaleTween.Kill();
            placeTextScaleTween = engine::Tween::DoScale(traveledPlaceText->GetNode(), 0.0f, 0.3f)
                                      .SetEase(engine::Ease::InFlash);
        }
    }
    // Written for the leader too, while the text shrinks away. Place 2 reads "3rd", as places
    // count from 0.
    if (!isPlayer && traveledPlaceText)
        traveledPlaceText->SetText(OrdinalCases::PlaceText(currentTraveledPlace));
}

void TraveledUnitInfoController::RunScaleAnimation() {
    if (!textActivated || !traveledPlaceTransform)
        return;
    scaleTween.Kill();
    // A punch cut short can leave the scale off 1, and the next would start from there, so quick
    // changes of place would add up to a drift.
    traveledPlaceTransform->SetLocalScale(glm::vec3(1.0f));
    scaleTween =
        engine::Tween::DoPunchScale(*traveledPlaceTransform, glm::vec3(0.05f), 0.5f, 10, 1.0f)
            .SetEase(engine::Ease::InOutQuad);
}

void TraveledUnitInfoController::PointsCollected(float amountPoints) {
    if (!pointsTextTransform)
        return;
    // Points collected during a running popup restart it from hidden with the new amount; the
    // amounts are not added together.
    pointsTween.Kill();
    pointsTextTransform->SetLocalScale(glm::vec3(0.0f));
    pointsTextTransform->SetLocalPosition(glm::vec3(0.0f));
    if (pointsText)
        pointsText->SetText(PointsText(amountPoints));
    engine::Node& popup = *pointsTextTransform;
    pointsTween = engine::Tween::NewSequence();
    // Insert takes times from the start of the sequence, so the steps overlap: growth runs from 0
    // to 0.4 s, the second scale from 0.2 to 0.5 s and the shrink from 0.4 to 0.7 s, which leaves
    // the popup at scale zero.
    pointsTween.Append(engine::Tween::DoScale(popup, 1.0f, 0.4f).SetEase(engine::Ease::OutBounce))
        .Insert(0.2f, engine::Tween::DoScale(popup, 1.0f, 0.3f).SetEase(engine::Ease::OutBounce))
        .Insert(0.4f, engine::Tween::DoScale(popup, 0.0f, 0.3f).SetEase(engine::Ease::Flash));
}

}  // namespace velmora
