/*
 * Plays a level by itself as a state machine that Update advances each frame: menu, countdown,
 * race, results, done. The menu step contains a second machine for one visit to the shop. Actions
 * go out as scripted touches on the input system, and a step moves on once its tap has been
 * queued, not once the button has answered. Waits are kept as time stamps where a negative value
 * means not started, and a tap that cannot be placed is tried again on a later frame.
 */
#include "velmora/levels/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "corvane/systems/advertising/AdvertisingManager.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/gamestate/GameStateManager.h"
#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/events/TimerCountDoneEvent.h"
#include "velmora/levels/LevelData.h"
#include "velmora/levels/RaceStarter.h"
#include "velmora/managers/PlayLevelState.h"
#include "velmora/skins/SkinsManager.h"
#include "velmora/ui/countdown/UITimerCountController.h"
#include "velmora/ui/levelcomplete/LeaderboardController.h"
#include "velmora/ui/levelcomplete/StageCompletePanelController.h"
#include "velmora/ui/mainmenu/shop/ShopPanelController.h"
#include "velmora/ui/mainmenu/shop/SkinsSpawnManager.h"
#include "velmora/ui/mainmenu/shop/UISkinElementController.h"

namespace velmora {

namespace {
// Null when the active scene has no such component; the callers test for it and wait or skip.
template <class T>
T* FindInScene(engine::Scene::Cached<T>& cache) {
    return engine::SceneManager::Get().ActiveScene().FindFirstCached(cache);
}
}  // namespace

float AutoPlayer::TargetX(float z) const {
    if (!level)
        return 0.0f;
    const LevelPlatform& finish = level->Finish();
    // The row is measured from the near edge of the finish: with centre z 200, length 40 and
    // trampolineZ 30 it lies at 210, and the racer starts to aim for it at z 180.
    const float rowZ = finish.position.z - finish.size.y * 0.5f + finish.trampolineZ;
    if (z < rowZ - 30.0f || finish.trampolines.empty())
        return 0.0f;
    const int n = static_cast<int>(finish.trampolines.size());
    // Only a strictly higher multiplier replaces the choice, so the first of equals wins.
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (finish.trampolines[static_cast<std::size_t>(i)].winMultiplier >
            finish.trampolines[static_cast<std::size_t>(best)].winMultiplier)
            best = i;
    // The row is centred on the platform: with 5 trampolines spaced 3 apart, index 4 lies (4 - 2)
    // * 3 = 6 to the side.
    return finish.position.x +
           (static_cast<float>(best) - static_cast<float>(n - 1) * 0.5f) * finish.trampolineSpacing;
}

// The listener only sets a flag, so an event that arrives before the Countdown step is not lost.
// The flag is never cleared, so it serves one race.
void AutoPlayer::Awake() {
    corvane::PubSubManager::RegisterListener<TimerCountDoneEvent>(this,
                                                                  &AutoPlayer::OnCountdownDone);
}

bool AutoPlayer::Tap(const engine::Button& button, double now) {
    engine::InputSystem* input = engine::InputSystem::Current();
    const auto* rect = button.GetNode().GetComponent<engine::RectTransform>();
    if (!input || !rect)
        return false;
    // Corners 0 and 2 are opposite, so their average is the centre: (100, 200) and (300, 260) give
    // (200, 230).
    const auto corners = rect->ScreenCorners();
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 screen(static_cast<float>(input->ScreenWidth()),
                           static_cast<float>(input->ScreenHeight()));
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > screen.x || centre.y > screen.y)
        return false;
    input->Script().Tap(now, centre);
    return true;
}

void AutoPlayer::Update() {
    // Unscaled time keeps the waits the same length when the game's time scale changes.
    const double now = engine::Time::UnscaledTime();
    // An interstitial can cover any step; close it as soon as it lets itself be closed.
    if (engine::Button* close = corvane::AdvertisingManager::InterstitialCloseButton()) {
        // Taps at most every 0.25 seconds. The return below holds back every step while a close
        // button is offered, even when no tap was made.
        if (now >= nextAdTap && Tap(*close, now))
            nextAdTap = now + 0.25;
        return;
    }
    switch (step) {
        case Step::Menu:
            if (starter) {
                step = Step::Countdown;
                break;
            }
            if (corvane::GameStateManager::CurrentState() != corvane::GameState::Menu)
                break;
            // Shop is asked first and holds the player here until its visit is over.
            if (Shop(now) || !PlayLevelState::CanPlayLevel())
                break;
            if (auto* timer = FindInScene(timerCache); timer && timer->CanStartTimerCount() &&
                                                       timer->clickButton &&
                                                       timer->clickButton->interactable) {
                // A moment on the menu, as a person takes, before pressing start.
                if (menuReadyAt < 0.0)
                    menuReadyAt = now;
                if (now - menuReadyAt >= kMenuSeconds && Tap(*timer->clickButton.Get(), now))
                    step = Step::Countdown;
            }
            break;
        case Step::Countdown:
            if (countdownDone || (starter && starter->CountdownDone()))
                step = Step::Race;
            break;
        case Step::Race:
            Drive(now);
            break;
        case Step::Results:
            PlayResults(now);
            break;
        case Step::Done:
            break;
    }
}

// Returning true means stay on the menu, whether a tap was made or not. Without a shop or spawner
// in the scene, the visit is skipped.
bool AutoPlayer::Shop(double now) {
    auto* shop = FindInScene(shopCache);
    auto* spawner = FindInScene(spawnerCache);
    if (!shop || !spawner || shopStep == ShopStep::Done)
        return false;
    const float balance = corvane::GameCurrencyManager::CurrencyAmount();
    switch (shopStep) {
        case ShopStep::Closed:
            // With nothing affordable the visit is over for good, and menuReadyAt is left for the
            // start button.
            if (!SkinsManager::CanBuySkin(balance)) {
                shopStep = ShopStep::Done;
                return false;
            }
            if (!shop->CanOpenShop() || !PlayLevelState::CanOpenShop())
                return true;  // the shop button is still sliding in
            if (menuReadyAt < 0.0)
                menuReadyAt = now;
            if (now - menuReadyAt >= kMenuSeconds && shop->shopOpenPanelButton &&
                Tap(*shop->shopOpenPanelButton, now))
                shopStep = ShopStep::Opening;
            return true;
        case ShopStep::Opening:
        case ShopStep::Buying: {
            if (spawner->Tiles().empty())
                return true;  // the tap has not reached the button yet
            // The cheapest skin it can afford and does not own yet.
            UISkinElementController* cheapest = nullptr;
            // Chosen anew each frame. With a balance of 500 and unowned skins at 400, 450 and 600
            // it picks 400; the first of equal prices wins.
            for (UISkinElementController* tile : spawner->Tiles())
                if (!tile->IsBought() && tile->SkinPrice() <= balance &&
                    (!cheapest || tile->SkinPrice() < cheapest->SkinPrice()))
                    cheapest = tile;
            // Closing without a purchase leaves boughtAt negative, which skips the wait for
            // admiring the skin.
            if (!cheapest) {
                shopStep = ShopStep::Closing;
                return true;
            }
            shopStep = ShopStep::Buying;
            // It looks the whole shop over, then taps the tile once it shows as affordable.
            for (UISkinElementController* tile : spawner->Tiles())
                if (!tile->ElementActivated())
                    return true;
            if (cheapest->ElementActivated() && cheapest->CanBuySkinIsSet() &&
                cheapest->buyButton && Tap(*cheapest->buyButton, now)) {
                // One queued tap ends the buying, so a visit buys at most one skin.
                boughtAt = now;
                shopStep = ShopStep::Closing;
            }
            return true;
        }
        case ShopStep::Closing:
            if (boughtAt >= 0.0 && now - boughtAt < kAdmireSkinSeconds)
                return true;
            if (shop->shopClosePanelButton && Tap(*shop->shopClosePanelButton, now)) {
                shopStep = ShopStep::Done;
                menuReadyAt = -1.0;  // and another look at the menu before start
            }
            return true;
        case ShopStep::Done:
            break;
    }
    return false;
}

void AutoPlayer::Drive(double now) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input)
        return;
    engine::Node* player = SpawnUnitsManager::PlayerTransform.Get();
    auto& script = input->Script();
    // A missing racer is treated like one that has scored, so this step must not begin before the
    // racer is spawned.
    if (!player || !player->ActiveInHierarchy()) {
        // The racer has scored (it leaves the course for the finish).
        if (pressed)
            script.Release(now);
        pressed = false;
        step = playResults ? Step::Results : Step::Done;
        return;
    }
    const float w = static_cast<float>(input->ScreenWidth());
    const float h = static_cast<float>(input->ScreenHeight());
    if (!pressed) {
        pressPosition = {w * 0.5f, h * 0.3f};
        script.Press(now, pressPosition);
        pressed = true;
        // The drag waits for a later frame, so the press is scripted first, at its own position.
        return;
    }
    const glm::vec3 p = player->Position();
    // Steers in proportion to the distance from the line: 2 units to the right gives -10 degrees,
    // and 4 units would give -20 but is held at -15.
    const float yaw = std::clamp(kGain * (TargetX(p.z) - p.x), -kMaxYaw, kMaxYaw);
    // The offset counts from the press point and does not add up over frames. On a screen 1800
    // high, -10 degrees is a drag of 200 pixels to the left.
    script.MoveTo(now, pressPosition + glm::vec2(yaw / kYawPerScreenHeight * h, 0.0f));
}

void AutoPlayer::PlayResults(double now) {
    auto* panel = FindInScene(panelCache);
    auto* board = FindInScene(boardCache);
    if (!panel || !board)
        return;
    // The clock starts on the first frame the panel can be closed, and panelTapped prevents a
    // second tap on it.
    if (!panelTapped && panel->CanClosePanel()) {
        if (panelOpenedAt < 0.0)
            panelOpenedAt = now;
        if (now - panelOpenedAt >= kReadPanelSeconds) {
            if (auto* close = panel->closePanelButton.Get(); close && Tap(*close, now))
                panelTapped = true;
        }
    }
    // Depends only on the leaderboard accepting clicks, not on panelTapped.
    if (!board->CanClick())
        return;
    // Reads the rows as they count up before going on.
    if (continueAllowedAt < 0.0)
        continueAllowedAt = now;
    if (now - continueAllowedAt < kReadLeaderboardSeconds)
        return;
    // If the tap cannot be placed, the step stays at Results and the next frame tries again
    // without a new wait.
    if (auto* cont = board->continueButton.Get(); cont && Tap(*cont, now))
        step = Step::Done;
}

}  // namespace velmora
