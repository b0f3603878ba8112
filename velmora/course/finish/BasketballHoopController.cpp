#include "velmora/course/finish/BasketballHoopController.h"

#include <algorithm>
#include <string>

#include "corvane/utilities/TriggerEnterListener.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "velmora/audio/GameSounds.h"
#include "velmora/course/finish/BasketballHoopAnimations.h"
#include "velmora/events/GameLevelDoneType.h"
#include "velmora/interfaces/IUnitBallHoopHit.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/utilities/Tags.h"

namespace velmora {

void BasketballHoopController::Awake() {
    basketballHoopAnimations = GetNode().GetComponent<BasketballHoopAnimations>();
    if (triggerEnterListener)
        Own(triggerEnterListener->Connect(this, &BasketballHoopController::OnBallEnter));
}

void BasketballHoopController::SetWinMultiplier(int value) {
    // A value of 3 reads "x3". Only the text changes here, not whether the label is shown.
    if (winMultiplyText)
        winMultiplyText->SetText("x" + std::to_string(value));
}

void BasketballHoopController::ActivateWinMultiplier() {
    if (basketballHoopAnimations)
        basketballHoopAnimations->StartAnimations();
}

bool BasketballHoopController::PlayerScoredAWin() {
    const RaceModel* model = RaceModel::Current();
    const UnitTraveledDataController* player = UIDistanceTraveledController::PlayerTraveledData();
    // Without standings (a course on its own) every score is the player's moment.
    if (!model || !player)
        return true;
    const auto& order = model->FinishOrder();
    const auto it = std::find(order.begin(), order.end(), player);
    const int arrival = it == order.end() ? -1 : static_cast<int>(it - order.begin());
    return LevelDoneTypeForPlace(arrival) == GameLevelDoneType::win;
}

void BasketballHoopController::OnBallEnter(engine::Collider& other) {
    if (!other.GetNode().CompareTag(Tags::UnitBall))
        return;
    auto* ball = other.GetNode().GetComponentInParent<IUnitBallHoopHit>(true);
    if (!ball)
        return;
    // Asked before the hit: a scoring ball leaves its racer.
    const bool playerBall = other.GetNode().GetComponentInParent<PlayerController>(true) != nullptr;
    const glm::vec3 down = modelTransform ? -modelTransform->Up() : glm::vec3(0.0f, -1.0f, 0.0f);
    ball->OnBallHoopHit(down);
    if (basketballHoopAnimations)
        basketballHoopAnimations->RunBallHitAnimations();
    if (hitBallVfx)
        hitBallVfx->Play(true);
    GameSounds::PlayAt(GameSound::HoopSwish, GetNode().Position());
    if (playerBall) {
        // Celebration for a winning place only; the coins burst whatever the place.
        if (scoreConfettiVfx && PlayerScoredAWin())
            scoreConfettiVfx->Play(true);
        if (coinBurstVfx)
            coinBurstVfx->Play(true);
    }
}

}  // namespace velmora
