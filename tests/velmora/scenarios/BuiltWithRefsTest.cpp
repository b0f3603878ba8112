// The components templates build take their required references as they are built: none can
// be made without them, and a builder that leaves one out does not compile. (These are
// compile-time checks: this file not compiling is the failure.)
#include <type_traits>

#include "corvane/systems/fade/AlphaFade.h"
#include "corvane/systems/fade/CircleFade.h"
#include "corvane/systems/fade/DiagonalFade.h"
#include "corvane/ui/UIManager.h"
#include "engine/ui/ScreenFlash.h"
#include "velmora/ball/UnitBallController.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/camera/RacerVisibilityController.h"
#include "velmora/course/boosts/SpeedBoostAnimationsController.h"
#include "velmora/course/boosts/SpeedBoostController.h"
#include "velmora/course/finish/BasketballHoopAnimations.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/course/markings/ChevronScroll.h"
#include "velmora/course/obstacles/ObstacleBillboardCollisionDetector.h"
#include "velmora/course/obstacles/ObstacleBoxesCollisionDetector.h"
#include "velmora/course/obstacles/ObstacleBoxesGenerator.h"
#include "velmora/course/obstacles/ObstacleVent1.h"
#include "velmora/course/obstacles/ObstacleVent2.h"
#include "velmora/course/platforms/BuildingPlatform.h"
#include "velmora/course/platforms/FinishPlatform.h"
#include "velmora/course/platforms/StartPlatform.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/course/trampolines/TrampolineController.h"
#include "velmora/course/trampolines/TrampolineDataSetup.h"
#include "velmora/course/trampolines/TrampolineFinishAnimations.h"
#include "velmora/course/trampolines/TrampolineVfxController.h"
#include "velmora/feedback/FallCauseBanner.h"
#include "velmora/feedback/HitLabelPop.h"
#include "velmora/feedback/RoofEdgeMarker.h"
#include "velmora/feedback/UnitFeedbackController.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/standings/CrownAnimations.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/ui/animations/UILineVfxAnimations.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/PayoutBreakdownPanel.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/levelcomplete/UnitPlaceDataPanel.h"
#include "velmora/ui/mainmenu/CurrencyUIUpdate.h"
#include "velmora/ui/mainmenu/MainMenuBotPanel.h"
#include "velmora/ui/mainmenu/StageInfoPanel.h"
#include "velmora/ui/mainmenu/shop/ShopGoalLabel.h"
#include "velmora/ui/mainmenu/shop/ShopPanelController.h"
#include "velmora/ui/mainmenu/shop/SkinsSpawnManager.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"
#include "velmora/ui/pause/PauseMenuController.h"
#include "velmora/ui/steering/SteeringStick.h"
#include "velmora/units/base/UnitBoostsController.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/enemy/EnemyForwardMovement.h"
#include "velmora/units/enemy/EnemySensorsController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/units/player/PlayerForwardMovement.h"
#include "velmora/units/player/PlayerSensorsController.h"
#include "velmora/units/player/PlayerSkinController.h"

namespace velmora::test {
namespace {

template <class... C>
constexpr bool NoneBuildsWithoutRefs = (!std::is_default_constructible_v<C> && ...);

static_assert(
    NoneBuildsWithoutRefs<
        // racers
        PlayerController, EnemyController, PlayerForwardMovement, EnemyForwardMovement,
        PlayerSensorsController, EnemySensorsController, UnitBoostsController,
        UnitTraveledDataController, UnitBallController, TraveledUnitInfoController, CrownAnimations,
        UnitFeedbackController, PlayerSkinController,
        // course and camera
        BuildingPlatform, StartPlatform, FinishPlatform, TrampolineController,
        TrampolineVfxController, TrampolineFinishAnimations, TrampolineDataSetup,
        BasketballHoopController, BasketballHoopAnimations, ObstacleBillboardCollisionDetector,
        ObstacleBoxesCollisionDetector, ObstacleBoxesGenerator, ObstacleVent1, ObstacleVent2,
        SpeedBoostController, SpeedBoostAnimationsController, ChevronScroll, CameraFollowController,
        engine::ScreenFlash, RacerVisibilityController, SpawnUnitsManager, PlayerNameUpdateManager,
        // screens
        PauseMenuController, SteeringStick, UIDistanceTraveledController, FallCauseBanner,
        HitLabelPop, RoofEdgeMarker, UILineVfxAnimations, UITimerCountController,
        LeaderboardController, PayoutBreakdownPanel, StageCompletePanelController,
        UnitPlaceDataPanel, CurrencyUIUpdate, MainMenuBotPanel, StageInfoPanel, ShopGoalLabel,
        ShopPanelController, SkinsSpawnManager, UISkinElementController, corvane::UIManager,
        corvane::AlphaFade, corvane::CircleFade, corvane::DiagonalFade>);

// A builder that gives the sensors every ray end but forgets the legs does not compile; with
// the legs it does.
template <class R>
concept SensorsWithoutLegs = requires(engine::Node* n) {
    R{.forwardRayStartPoint = n,
      .forwardRayEndPoint = n,
      .downRayStartPoint = n,
      .downRayEndPoint = n};
};
template <class R>
concept SensorsWithLegs = requires(engine::Node* n) {
    R{.forwardRayStartPoint = n,
      .forwardRayEndPoint = n,
      .downRayStartPoint = n,
      .downRayEndPoint = n,
      .legsTransform = n};
};
static_assert(!SensorsWithoutLegs<UnitSensorsController::Refs>);
static_assert(SensorsWithLegs<UnitSensorsController::Refs>);

// A simple trampoline needs only its trigger: the finish parts stay optional (and checked
// when it wakes as a finish one); without the trigger it does not compile.
template <class R>
concept TrampolineWithTrigger = requires(corvane::TriggerEnterListener* t) {
    R{.triggerEnterListener = t};
};
template <class R>
concept TrampolineWithoutTrigger = requires(engine::Node* n) {
    R{.targetLanding = n};
};
static_assert(TrampolineWithTrigger<TrampolineController::Refs>);
static_assert(!TrampolineWithoutTrigger<TrampolineController::Refs>);

}  // namespace
}  // namespace velmora::test
